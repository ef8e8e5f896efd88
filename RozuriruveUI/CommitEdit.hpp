#pragma once

#include "Fondation/Signal.hpp"

#include <functional>
#include <string>

namespace RozuriruveUI {

/// The rules of a committing text field, without a window: the field edits a copy of its owner's value and hands
/// the edited text back only at the end of an edit (Return, focus leaving, the field leaving the screen), and, in
/// live mode, at every change while focused, then tells `endEdit` that the edit is over.
///
/// While it is not focused the copy follows the owner's value; while it is, outside changes are ignored so that
/// typing is never overwritten. A text equal to the value is never committed. Main thread only.
class CommitEdit
{
public:
    using Commit = std::function<void(const std::string&)>;

    CommitEdit(bool live, Commit commit, std::function<void()> endEdit = {});

    const std::string& text() const { return text_; }
    const std::string& value() const { return value_; }
    bool focused() const { return focused_; }
    bool live() const { return live_; }

    /// The field comes on screen showing `value`.
    void appear(std::string value);
    /// The owner's value changed.
    void valueChanged(std::string value);
    /// The user changed the text.
    void textEdited(std::string text);
    /// Return.
    void submit();
    /// Keyboard focus came or went.
    void focusChanged(bool focused);
    /// The field left the screen.
    void disappear();

    /// Ends an edit: commits the text if it differs from the value, then, in live mode, calls `endEdit`.
    void finish();

    /// The copy was replaced from outside (by the owner's value): the view shows it.
    Fondation::Signal<const std::string&> texteRemplace;

private:
    void remplacer(std::string text);

    bool live_;
    Commit commit_;
    std::function<void()> endEdit_;
    std::string value_;
    std::string text_;
    bool focused_ = false;
};

} // namespace RozuriruveUI
