#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>

namespace Plateforme {

class Apparence;

/// Tells an `Apparence` what the desktop prefers, through the desktop portal's settings on D-Bus: the colour
/// scheme ("org.freedesktop.appearance" "color-scheme": 1 dark, 2 light, 0 no preference) and GNOME's
/// "org.gnome.desktop.interface" "enable-animations" (false: reduce motion). Reads both once at construction
/// (waiting a short while at most), then follows the portal's change signal. Without a portal, the desktop has
/// no opinion. Main thread only.
class PortailApparence : public QObject
{
    Q_OBJECT

public:
    PortailApparence(QDBusConnection bus, Apparence& apparence);
    ~PortailApparence() override;

    /// How long the first reading may block start-up.
    static constexpr int delaiLectureMs = 500;

private slots:
    /// Takes the whole message (namespace, key, value): Qt 6.4 refuses to connect a slot with a QDBusVariant
    /// parameter to this signal.
    void reglageChange(const QDBusMessage& message);

private:
    void appliquer(const QString& espace, const QString& cle, const QVariant& valeur);

    QDBusConnection bus_;
    Apparence& apparence_;
};

} // namespace Plateforme
