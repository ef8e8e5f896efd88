#pragma once

#include "Plateforme/SouvenirApparence.hpp"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

class QDBusPendingCallWatcher;
class QDBusServiceWatcher;

namespace Plateforme {

class Apparence;

/// Tells an `Apparence` what the desktop prefers, through the desktop portal's settings on D-Bus: the colour
/// scheme ("org.freedesktop.appearance" "color-scheme": 1 dark, 2 light, 0 no preference) and GNOME's
/// "org.gnome.desktop.interface" "enable-animations" (false: reduce motion).
///
/// Never waits: both settings are asked at construction and applied when the portal answers, however late; until
/// then, what the portal said last time (kept in a `SouvenirApparence` file) stands for its answer, so that the
/// first windows rarely change colours when it comes. Then the portal's change signal is followed, and both are
/// asked again whenever the portal's name gets a new owner (a portal started after us, or restarted), never
/// otherwise. A portal that is not there, or that knows neither setting, has no opinion; one that does not answer
/// leaves the remembered values in force. Main thread only.
class PortailApparence : public QObject
{
    Q_OBJECT

public:
    /// `souvenir`: the file of the last answers; empty, nothing is remembered. Without a connected bus nothing can
    /// answer: the desktop has no opinion and the file is not read.
    PortailApparence(QDBusConnection bus, Apparence& apparence, std::filesystem::path souvenir = {});
    ~PortailApparence() override;

    /// Whether an answer to the reads is still awaited.
    bool lectureEnCours() const { return enAttente_ > 0; }

private slots:
    /// Takes the whole message (namespace, key, value): Qt 6.4 refuses to connect a slot with a QDBusVariant
    /// parameter to this signal.
    void reglageChange(const QDBusMessage& message);

private:
    void lire();
    void recevoir(const QString& espace, const QString& cle, const QDBusMessage& reponse);
    void appliquer(const QString& espace, const QString& cle, const QVariant& valeur);
    void retenir();

    QDBusConnection bus_;
    Apparence& apparence_;
    std::filesystem::path fichier_;
    /// What the desktop says as far as known: remembered, then answered.
    SouvenirApparence connu_;
    /// What the file holds (absent: unknown or unreadable).
    std::optional<SouvenirApparence> ecrit_;
    int enAttente_ = 0;
    bool branche_ = false;
    std::unique_ptr<QDBusServiceWatcher> proprietaire_;
};

} // namespace Plateforme
