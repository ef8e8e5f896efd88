#pragma once

#include "Fondation/Signal.hpp"
#include "RozuriruveUI/SegmentedControl.hpp"

#include <QWidget>

class QComboBox;

namespace RozuriruveUI {

class Texte;

/// A titled picker: the title on its own line, then, 8 points below and leading-aligned, the choices as a
/// segmented control when it fits the width at its ideal size, else as a pop-up menu. Both show the same
/// selection; the title stands in for the picker's own label. An empty title takes no room (the owner names the
/// picker for accessibility itself).
class SegmentedRow : public QWidget
{
    Q_OBJECT

public:
    SegmentedRow(QString title, std::vector<Choix> choix, std::string selection, QWidget* parent = nullptr);
    SegmentedRow(QString title, std::vector<Choix> choix, std::string selection, Environnement environnement,
                 QWidget* parent = nullptr);

    const std::string& selection() const { return selection_; }
    void setSelection(const std::string& id);
    /// Whether the segments are shown (else the menu).
    bool segmentsShown() const;

    SegmentedControl& segments() { return *segments_; }
    QComboBox& menu() { return *menu_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int largeur) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int espacement = 8;

signals:
    void selectionChanged(const QString& id);

protected:
    void resizeEvent(QResizeEvent* evenement) override;

private:
    void choisir(const std::string& id);
    void disposer();
    void appliquerCouleurs();
    bool tient(int largeur) const;
    /// The room above the control: the title and the spacing, or nothing without a title.
    int hauteurTitre(int largeur) const;

    std::vector<Choix> choix_;
    std::string selection_;
    Texte* titre_;
    SegmentedControl* segments_;
    QComboBox* menu_;
    Fondation::Connexion apparence_;
};

/// The name other views use for the same titled picker.
using AdaptivePicker = SegmentedRow;

} // namespace RozuriruveUI
