#include "RozuriruveUI/CommitField.hpp"

#include "RozuriruveUI/Color.hpp"
#include "RozuriruveUI/EditeurTexteBrut.hpp"
#include "RozuriruveUI/FieldChrome.hpp"
#include "RozuriruveUI/Texte.hpp"

#include <QAbstractTextDocumentLayout>
#include <QBoxLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <cmath>
#include <memory>

namespace RozuriruveUI {

namespace {

std::string versUtf8(const QString& texte)
{
    return texte.toStdString();
}

/// The vertical editor: plain text that wraps and grows with its content, with no frame and no scroll bars.
/// Return submits; Shift+Return starts a new line.
class EditeurMultiligne : public QTextEdit
{
public:
    std::function<void()> surSoumission;

    EditeurMultiligne()
    {
        preparerEditeurTexteBrut(*this);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { suivreHauteur(); });
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override
    {
        // The text laid out again at that width, on a copy: at least one line, even empty.
        const std::unique_ptr<QTextDocument> copie(document()->clone());
        // A copy keeps the text, not how it is set: the widget's font and the margin come along by hand.
        copie->setDefaultFont(document()->defaultFont());
        copie->setDocumentMargin(document()->documentMargin());
        copie->setTextWidth(std::max(1, largeur - 2 * frameWidth()));
        const double hauteur = std::max(copie->size().height(), static_cast<double>(fontMetrics().lineSpacing()));
        return static_cast<int>(std::ceil(hauteur)) + 2 * frameWidth();
    }
    QSize sizeHint() const override
    {
        const int largeur = std::max(width(), 120);
        return {largeur, heightForWidth(largeur)};
    }
    QSize minimumSizeHint() const override { return {0, heightForWidth(std::max(width(), 1))}; }

protected:
    void changeEvent(QEvent* evenement) override
    {
        QTextEdit::changeEvent(evenement);
        if (evenement->type() == QEvent::FontChange) suivreHauteur();
    }
    void keyPressEvent(QKeyEvent* evenement) override
    {
        const bool retour = evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter;
        if (retour && evenement->modifiers().testFlag(Qt::ShiftModifier)) {
            textCursor().insertBlock();
            return;
        }
        if (retour) {
            if (surSoumission) surSoumission();
            return;
        }
        QTextEdit::keyPressEvent(evenement);
    }

private:
    /// Its height for a width changed (its text or its font): layouts must ask again.
    void suivreHauteur() { updateGeometry(); }
};

} // namespace

CommitField::CommitField(QString title, QString value, Options options, std::function<void(const QString&)> commit,
                         QWidget* parent)
    : CommitField(std::move(title), std::move(value), std::move(options), std::move(commit),
                  Environnement::application(), parent)
{}

CommitField::CommitField(QString title, QString value, Options options, std::function<void(const QString&)> commit,
                         Environnement environnement, QWidget* parent)
    : QWidget(parent), environnement_(environnement), axis_(options.axis), placeholder_(options.prompt.value_or(title)),
      edition_(
          options.live,
          [commit = std::move(commit)](const std::string& texte) { commit(QString::fromStdString(texte)); },
          std::move(options.endEdit)),
      titre_(new Texte(title))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Until it comes on screen, the field shows its owner's value.
    edition_.appear(versUtf8(value));
    if (axis_ == Axis::horizontal) {
        auto* ligne = new QLineEdit;
        ligne->setFrame(false);
        ligne->setAttribute(Qt::WA_TranslucentBackground);
        ligne->setPlaceholderText(placeholder_);
        ligne->setText(value);
        connect(ligne, &QLineEdit::textEdited, this, [this](const QString& t) { edition_.textEdited(versUtf8(t)); });
        connect(ligne, &QLineEdit::returnPressed, this, [this] { edition_.submit(); });
        editeur_ = ligne;
    } else {
        auto* multiligne = new EditeurMultiligne;
        multiligne->setPlaceholderText(placeholder_);
        multiligne->setPlainText(value);
        connect(multiligne, &QTextEdit::textChanged, this, [this, multiligne] {
            if (!remplacement_) edition_.textEdited(versUtf8(multiligne->toPlainText()));
        });
        multiligne->surSoumission = [this] { edition_.submit(); };
        editeur_ = multiligne;
    }
    editeur_->setAccessibleName(title);
    editeur_->installEventFilter(this);
    chrome_ = new FieldChrome(editeur_, environnement_);

    // As tall as its content: a line, or the wrapped text of a vertical field.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* rangee = new QHBoxLayout(this);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(12);
    titre_->setCouleur(Color::ink());
    titre_->setVisible(!title.isEmpty());
    rangee->addWidget(titre_, 0, axis_ == Axis::horizontal ? Qt::AlignVCenter : Qt::AlignTop);
    rangee->addWidget(chrome_, 1);

    texteRemplace_ = edition_.texteRemplace.connecter(
        [this](const std::string& texte) { montrerTexte(QString::fromStdString(texte)); });
    apparence_ = environnement_.apparence.changement.connecter([this] { appliquerCouleurs(); });
    appliquerCouleurs();
}

CommitField::~CommitField()
{
    // The editor outlives this part of the field (the base class deletes it): it must not call back in here.
    editeur_->removeEventFilter(this);
    QObject::disconnect(editeur_, nullptr, this, nullptr);
}

void CommitField::setValue(const QString& value)
{
    edition_.valueChanged(versUtf8(value));
}

QString CommitField::text() const
{
    return QString::fromStdString(edition_.text());
}

void CommitField::montrerTexte(const QString& texte)
{
    remplacement_ = true;
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur_))
        ligne->setText(texte);
    else if (auto* multiligne = qobject_cast<QTextEdit*>(editeur_))
        multiligne->setPlainText(texte);
    remplacement_ = false;
}

void CommitField::appliquerCouleurs()
{
    QPalette palette = editeur_->palette();
    const QColor encre = Color::ink().resoudre(this);
    palette.setColor(QPalette::Text, encre);
    palette.setColor(QPalette::WindowText, encre);
    palette.setColor(QPalette::PlaceholderText, Color::inkMuted().resoudre(this));
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Highlight, Color::accentWash().resoudre(this));
    palette.setColor(QPalette::HighlightedText, encre);
    editeur_->setPalette(palette);
}

bool CommitField::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == editeur_) {
        if (evenement->type() == QEvent::FocusIn) {
            edition_.focusChanged(true);
            chrome_->setFocused(true);
        } else if (evenement->type() == QEvent::FocusOut) {
            const auto raison = static_cast<QFocusEvent*>(evenement)->reason();
            // The window going to the background or a context menu opening leaves the edit where it is.
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason) {
                chrome_->setFocused(false);
                edition_.focusChanged(false);
            }
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void CommitField::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    if (apparu_) return;
    apparu_ = true;
    appliquerCouleurs();
    edition_.appear(edition_.value());
}

void CommitField::hideEvent(QHideEvent* evenement)
{
    QWidget::hideEvent(evenement);
    if (!apparu_) return;
    apparu_ = false;
    edition_.disappear();
}

} // namespace RozuriruveUI

#include "moc_CommitField.cpp"
