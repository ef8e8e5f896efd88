#pragma once

#include "Fondation/Planificateur.hpp"
#include "Fondation/Relance.hpp"
#include "Plateforme/EcouteDBus.hpp"
#include "Plateforme/FenetresApplications.hpp"
#include "Plateforme/ResolveurIdentite.hpp"
#include "Plateforme/ScriptKWin.hpp"
#include "Plateforme/SuiviProprietaire.hpp"

#include <QDBusConnection>
#include <memory>
#include <optional>
#include <vector>

namespace Plateforme {

/// The Wayland windows a compositor lists: what each says of its application, for the resolver.
class ListeFenetresWayland
{
public:
    virtual ~ListeFenetresWayland() = default;
    /// The native Wayland windows a taskbar would show, as the compositor knows them now; empty when it does not
    /// answer.
    virtual std::vector<ResolveurIdentite::Indices> fenetresWayland() = 0;
};

/// GNOME Shell's, through the application's extension (`Applications`), asked without waiting at the start, at
/// each change of focus the extension tells (opening a window, coming to the settings' menu) and at each look;
/// the last answer is given. After a call that failed (no extension, no shell), the looks ask nothing before a wait
/// that grows with each failure (`Fondation::Relance`), unless the extension speaks up or the shell's name gets a
/// new owner.
class ListeFenetresGnome final : public ListeFenetresWayland
{
public:
    /// `planificateur` times the waits after a failure; it must outlive the list.
    ListeFenetresGnome(QDBusConnection busSession, Fondation::Planificateur& planificateur);
    ~ListeFenetresGnome() override;
    std::vector<ResolveurIdentite::Indices> fenetresWayland() override;

private:
    void demander();

    QDBusConnection bus_;
    Fondation::Relance relance_;
    SuiviProprietaire shell_;
    Fondation::Connexion arrivee_;
    std::vector<ResolveurIdentite::Indices> fenetres_;
    bool enAttente_ = false;
    /// The parent of the pending calls, which go with the list.
    std::unique_ptr<QObject> appels_ = std::make_unique<QObject>();
    std::unique_ptr<EcouteDBus> ecoute_;
};

/// KWin's, from the script `kwin/fenetres.js` loaded for this object's life, which tells the list at once and
/// each time a window opens or closes; the last list told is given.
class ListeFenetresKWin final : public ListeFenetresWayland
{
public:
    /// `modele`: the script's model (the shipped one when empty). `planificateur` times the waits after a failed
    /// load; it must outlive the list.
    ListeFenetresKWin(QDBusConnection busSession, Fondation::Planificateur& planificateur,
                      std::filesystem::path modele = {});
    std::vector<ResolveurIdentite::Indices> fenetresWayland() override;
    /// Whether KWin took the script (see `ScriptKWin::accepte`).
    const Fondation::Observable<std::optional<bool>>& scriptAccepte() const { return script_.accepte(); }

    /// The windows of the script's list (JSON: [[x11, bureau, classe, nom], …]) that are Wayland ones, described
    /// as KWin's window in front is; absent when the text is not such a list.
    static std::optional<std::vector<ResolveurIdentite::Indices>> lireListe(const std::string& json);

private:
    ScriptKWin script_;
    std::vector<ResolveurIdentite::Indices> fenetres_;
};

/// The applications with windows on a Wayland desktop: those of the X server (XWayland), then those of the
/// compositor's native windows, each named by the one resolver and listed once. Iconifying reaches the X11
/// windows only.
class FenetresDuBureau final : public FenetresApplications
{
public:
    FenetresDuBureau(std::unique_ptr<FenetresApplications> x11,
                     std::vector<std::unique_ptr<ListeFenetresWayland>> compositeur,
                     std::shared_ptr<ResolveurIdentite> resolveur);

    std::vector<ResolveurIdentite::Identite> applicationsOuvertes() override;
    std::size_t iconifier(const std::string& identifiant) override;

private:
    std::unique_ptr<FenetresApplications> x11_;
    std::vector<std::unique_ptr<ListeFenetresWayland>> compositeur_;
    std::shared_ptr<ResolveurIdentite> resolveur_;
};

} // namespace Plateforme
