#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace RozuriruveUI {

/// Text carets stop blinking once the keyboard and the mouse have been left alone for a while, and blink again
/// at the next key, click or focus change. A caret blinking in a window left open all day would wake the process
/// twice a second for nothing. It acts on every text field of the application at once, through the flash time
/// the fields follow; the caret stays shown while it rests.
class CurseurAuRepos final : public QObject
{
public:
    explicit CurseurAuRepos(std::chrono::milliseconds delai = std::chrono::seconds(10));
    ~CurseurAuRepos() override;
    CurseurAuRepos(const CurseurAuRepos&) = delete;
    CurseurAuRepos& operator=(const CurseurAuRepos&) = delete;

    bool auRepos() const { return auRepos_; }

private:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void reveiller();

    QTimer repos_;
    /// The desktop's flash time, given back when the user comes back.
    int clignotement_;
    bool auRepos_ = false;
};

} // namespace RozuriruveUI
