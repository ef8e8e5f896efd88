#pragma once

#include "Fondation/Signal.hpp"
#include "RozuriruveUI/CommitEdit.hpp"
#include "RozuriruveUI/Environnement.hpp"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace RozuriruveUI {

class FieldChrome;
class Texte;

/// A labelled text field that never writes into its owner's data while the user types: it edits a copy of
/// `value` and hands the text back through `commit` when the user presses Return, when the field loses the
/// keyboard focus, and when it is hidden; in live mode also at each change while focused, then `endEdit` at the
/// end of the edit. Only a text that differs from `value` is committed.
///
/// Horizontal: one line. Vertical: the field wraps and grows with its text; Return still submits, Shift+Return
/// breaks the line. The window losing the keyboard (another application in front, a context menu) is not a focus
/// loss: the field keeps its edit. The owner tells the field about new values with `setValue`. An empty title
/// shows no label (the prompt then names the field to the eye; the owner names the editor for accessibility).
class CommitField : public QWidget
{
    Q_OBJECT

public:
    enum class Axis
    {
        horizontal,
        vertical
    };

    struct Options
    {
        std::optional<QString> prompt;
        Axis axis = Axis::horizontal;
        bool live = false;
        std::function<void()> endEdit;
    };

    CommitField(QString title, QString value, Options options, std::function<void(const QString&)> commit,
                QWidget* parent = nullptr);
    CommitField(QString title, QString value, Options options, std::function<void(const QString&)> commit,
                Environnement environnement, QWidget* parent = nullptr);
    ~CommitField() override;

    /// The owner's value changed.
    void setValue(const QString& value);
    /// The text being edited.
    QString text() const;
    const CommitEdit& edition() const { return edition_; }
    /// The editor that takes the keyboard (a line edit, or a growing text edit when vertical).
    QWidget& editor() const { return *editeur_; }
    FieldChrome& chrome() const { return *chrome_; }
    const QString& placeholder() const { return placeholder_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;

private:
    void montrerTexte(const QString& texte);
    void appliquerCouleurs();

    Environnement environnement_;
    Axis axis_;
    QString placeholder_;
    CommitEdit edition_;
    Texte* titre_;
    QWidget* editeur_;
    FieldChrome* chrome_;
    bool apparu_ = false;
    bool remplacement_ = false;
    Fondation::Connexion texteRemplace_;
    Fondation::Connexion apparence_;
};

} // namespace RozuriruveUI
