/*
 * Keeps two strings, the owner's value and the edited text, and commits when they differ. Return,
 * focus loss and disappearing all end in finish(), so a later one commits nothing new once the
 * owner has passed the committed text back through valueChanged.
 */
#include "RozuriruveUI/CommitEdit.hpp"

namespace RozuriruveUI {

CommitEdit::CommitEdit(bool live, Commit commit, std::function<void()> endEdit)
    : live_(live), commit_(std::move(commit)), endEdit_(std::move(endEdit))
{}

void CommitEdit::appear(std::string value)
{
    value_ = std::move(value);
    remplacer(value_);
}

void CommitEdit::valueChanged(std::string value)
{
    if (value == value_) return;
    value_ = std::move(value);
    // While focused only value_ moves, so finish() compares the typed text with the owner's newest
    // value.
    if (!focused_) remplacer(value_);
}

void CommitEdit::textEdited(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    if (live_ && focused_ && text_ != value_) commit_(text_);
}

void CommitEdit::submit()
{
    finish();
}

void CommitEdit::focusChanged(bool focused)
{
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused_) finish();
}

void CommitEdit::disappear()
{
    finish();
}

void CommitEdit::finish()
{
    // Keep a copy: the owner may store the text into the value from inside the commit.
    if (text_ != value_) commit_(std::string(text_));
    if (live_ && endEdit_) endEdit_();
}

void CommitEdit::remplacer(std::string text)
{
    if (text == text_) return;
    text_ = std::move(text);
    texteRemplace.emettre(text_);
}

} // namespace RozuriruveUI
