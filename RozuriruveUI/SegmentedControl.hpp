#pragma once

#include "RozuriruveUI/Environnement.hpp"

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QButtonGroup;

namespace RozuriruveUI {

class StyledButton;

/// One choice of a picker: its identifier and what it shows.
struct Choix
{
    std::string id;
    QString label;
};

/// A segmented control painted by the kit: one segment per choice, at its ideal size, on a rounded track of the
/// panel colour; the chosen segment is lifted on the surface colour. Each segment is a checkable button, so that
/// accessibility lists them with their state.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    SegmentedControl(std::vector<Choix> choix, std::string selection, Environnement environnement,
                     QWidget* parent = nullptr);

    const std::string& selection() const { return selection_; }
    /// Chooses `id` (nothing for an identifier that is not a choice) without telling `selectionChanged`.
    void setSelection(const std::string& id);
    const std::vector<Choix>& choix() const { return choix_; }
    /// The segment button of each choice, in order.
    std::vector<StyledButton*> segments() const;

signals:
    /// The user chose another segment.
    void selectionChanged(const QString& id);

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    std::vector<Choix> choix_;
    std::string selection_;
    QButtonGroup* groupe_;
};

} // namespace RozuriruveUI
