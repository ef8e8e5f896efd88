#pragma once

#include <QObject>
#include <functional>

namespace Zidedevovozez {

/// Ctrl+Q in any window of the application (the main window, the session panel, the notebook) asks it to quit. A
/// shortcut of one window would miss the others, and Qt looks for shortcuts only on visible widgets: the main
/// window is hidden in notch mode. Installed on the application; main thread only.
class ToucheQuitter : public QObject
{
public:
    explicit ToucheQuitter(std::function<void()> quitter) : quitter_(std::move(quitter)) {}

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    std::function<void()> quitter_;
};

} // namespace Zidedevovozez
