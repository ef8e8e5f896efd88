#pragma once

#include "Plateforme/Ecrans.hpp"

#include <QObject>
#include <memory>

namespace Plateforme {

/// The screens Qt knows, the primary one first, converted to the application's screen points. With
/// `ENCOCHE_VIRTUELLE` set (read once, at construction), the primary screen gets a virtual notch.
/// Main thread only; needs a QGuiApplication.
class EcransQt final : public Ecrans
{
public:
    EcransQt();
    ~EcransQt() override;

    std::vector<Ecran> liste() const override;

    /// The one instance of the application, created on first use.
    static EcransQt& partages();

private:
    std::optional<Fondation::Taille> encoche_;
    std::unique_ptr<QObject> contexte_;
};

} // namespace Plateforme
