#pragma once

#include <QPointer>
#include <QWidget>
#include <string>
#include <string_view>
#include <vector>

namespace Plateforme {

/// The application's own top-level windows, in the order they were made, each with what the desktop does not
/// tell: whether it has a title bar, the level it is kept at and its role in the application. Qt's list of
/// top-level widgets has neither a stable order nor levels; the developer checks list windows by this one (a
/// window's index here names its pictures). A window leaves the list when it is destroyed. Main thread only.
///
/// Levels, lowest below: 0 an ordinary window; 3 a floating panel; 26 one above the desktop's bar; 27 the pours'
/// overlays above that; 28 the notch drawn on a screen that has none; 101 the hint bubbles, above everything.
class RegistreFenetres
{
public:
    static constexpr int niveauNormal = 0;
    static constexpr int niveauInfobulle = 101;

    /// Roles the application looks windows up by.
    static constexpr std::string_view rolePanneau = "panneau";
    static constexpr std::string_view roleCarnet = "carnet";

    struct Fenetre
    {
        QPointer<QWidget> fenetre;
        std::string role;
        int niveau = niveauNormal;
        bool titree = false;
    };

    /// Adds `fenetre` at the end of the list; a window already listed keeps its place and takes the new values.
    static void inscrire(QWidget& fenetre, std::string_view role, int niveau, bool titree);
    /// The windows alive, in the order they were made, shown or not.
    static std::vector<Fenetre> liste();
    /// The first window alive of `role`; none without one.
    static QWidget* premiere(std::string_view role);

    RegistreFenetres() = delete;
};

} // namespace Plateforme
