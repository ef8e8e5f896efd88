#include "Signaux/Sources/SourceCamera.hpp"

#include "Signaux/Sources/support/Impression.hpp"
#include "Signaux/Sources/support/ProcFactice.hpp"
#include "Signaux/Sources/support/Serveurs.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Signaux;
namespace fs = std::filesystem;

namespace {

constexpr int nous = 4000;
const std::vector<std::string> prefixes{"/dev/video"};

TEST(SourceCameraRecherche, TrouveLesProcessusQuiTiennentUnePeripheriqueVideo)
{
    struct Cas
    {
        const char* nom;
        std::function<void(const fs::path&)> preparer;
        bool attendu;
    };
    const Cas cas[] = {
        {"personne", [](const fs::path&) {}, false},
        {"un navigateur filme",
         [](const fs::path& r) {
             Essai::ajouterProcessus(r, 812, "firefox-esr", {"/dev/null", "/dev/video0"});
         },
         true},
        {"une deuxième caméra", [](const fs::path& r) { Essai::ajouterProcessus(r, 9, "obs", {"/dev/video12"}); },
         true},
        {"notre propre processus", [](const fs::path& r) { Essai::ajouterProcessus(r, nous, "zdz", {"/dev/video0"}); },
         false},
        {"les démons du son (noms coupés à 15 caractères)",
         [](const fs::path& r) {
             Essai::ajouterProcessus(r, 700, "pipewire", {"/dev/video0"});
             Essai::ajouterProcessus(r, 701, "wireplumber", {"/dev/video1"});
             Essai::ajouterProcessus(r, 702, "pipewire-media-", {"/dev/video0"});
             Essai::ajouterProcessus(r, 703, "pulseaudio", {"/dev/video0"});
         },
         false},
        {"un démon du son et une application",
         [](const fs::path& r) {
             Essai::ajouterProcessus(r, 700, "pipewire", {"/dev/video0"});
             Essai::ajouterProcessus(r, 1200, "cheese", {"/dev/video0"});
         },
         true},
        {"d'autres périphériques que la vidéo",
         [](const fs::path& r) {
             Essai::ajouterProcessus(r, 15, "app", {"/dev/v4l-subdev0", "/dev/media0", "/dev/vid", "/home/video0"});
         },
         false},
        {"des entrées qui ne sont pas des processus",
         [](const fs::path& r) {
             // /proc/self is us; /proc/thread-self and /proc/sys are not processes.
             Essai::ajouterProcessus(r, nous, "zdz", {});
             fs::create_directory_symlink(std::to_string(nous), r / "self");
             Essai::ajouterProcessus(r / "sys", 1, "x", {"/dev/video0"});
         },
         false},
        {"processus morts, zombies, illisibles",
         [](const fs::path& r) {
             fs::create_directories(r / "31");        // gone between the listing and the reading: no fd folder
             Essai::ecrire(r / "32" / "fd", "");      // fd that is not a folder
             fs::create_directories(r / "33" / "fd"); // a descriptor that is not a link
             Essai::ecrire(r / "33" / "fd" / "4", "/dev/video0");
             Essai::ajouterProcessus(r, 34, "app", {"/dev/null"});
         },
         false},
        {"un processus qui tient la caméra parmi les illisibles",
         [](const fs::path& r) {
             fs::create_directories(r / "31");
             Essai::ajouterProcessus(r, 35, "zoom", {"/dev/video0"});
         },
         true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Essai::DossierTemporaire proc;
        c.preparer(proc.chemin());
        EXPECT_EQ(SourceCamera::unProcessusUtilise(proc.chemin(), prefixes, nous), c.attendu);
    }
}

TEST(SourceCameraRecherche, UnProcRacineIntrouvableNeMontreAucuneCamera)
{
    EXPECT_FALSE(SourceCamera::unProcessusUtilise("/chemin/qui/n/existe/pas", prefixes, nous));
}

/// The source over a generated /proc and a generated /dev whose "devices" are plain files: opening and closing
/// one raises the same notifications as a real device.
class SourceCameraTest : public ::testing::Test
{
protected:
    fs::path proc() const { return proc_.chemin(); }
    fs::path dev() const { return dev_.chemin(); }

    bool lire(SourceCamera& source)
    {
        const auto releves = source.releves();
        EXPECT_EQ(releves.size(), 1u);
        if (releves.size() != 1 || !std::holds_alternative<Releve::Camera>(releves.front().cas)) {
            ADD_FAILURE() << "une lecture de caméra était attendue";
            return false;
        }
        return std::get<Releve::Camera>(releves.front().cas).enMarche;
    }

    /// What a program that films then stops does to the device, as the kernel reports it.
    void ouvrirEtFermer(const std::string& appareil)
    {
        const int fd = ::open((dev() / appareil).c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }

    Essai::DossierTemporaire proc_;
    Essai::DossierTemporaire dev_;
};

TEST_F(SourceCameraTest, SansPeripheriqueVideoAucuneCameraNeTourne)
{
    // Even a process that claims one: no device, no camera (and nothing to search).
    Essai::ajouterProcessus(proc(), 100, "app", {"/dev/video0"});
    SourceCamera source(proc(), dev(), nous);
    EXPECT_FALSE(lire(source));
}

TEST_F(SourceCameraTest, LesProcessusNeSontRelusQuApresUneOuvertureOuUneFermeture)
{
    Essai::ecrire(dev() / "video0", "");
    SourceCamera source(proc(), dev(), nous);
    EXPECT_FALSE(lire(source));

    // A process opens the camera: the device's notification makes the next poll search again.
    Essai::ajouterProcessus(proc(), 100, "cheese", {"/dev/video0"});
    ouvrirEtFermer("video0");
    EXPECT_TRUE(lire(source));

    // Nothing happened to the device: the answer is kept without searching (the link is gone from our fake
    // /proc, which no real kernel does without closing the device).
    fs::remove_all(proc() / "100");
    EXPECT_TRUE(lire(source));
    EXPECT_TRUE(lire(source));

    // The process closes it: searched again.
    ouvrirEtFermer("video0");
    EXPECT_FALSE(lire(source));
}

TEST_F(SourceCameraTest, UnePeripheriqueBrancheeEnCoursDeRouteEstSurveillee)
{
    SourceCamera source(proc(), dev(), nous);
    EXPECT_FALSE(lire(source));

    Essai::ajouterProcessus(proc(), 100, "obs", {(dev() / "video2").string()});
    Essai::ecrire(dev() / "video2", "");
    EXPECT_TRUE(lire(source));

    fs::remove_all(proc() / "100");
    ouvrirEtFermer("video2");
    EXPECT_FALSE(lire(source));

    // Unplugged while in use: no device, no camera.
    Essai::ajouterProcessus(proc(), 101, "obs", {"/dev/video2"});
    ouvrirEtFermer("video2");
    EXPECT_TRUE(lire(source));
    fs::remove(dev() / "video2");
    EXPECT_FALSE(lire(source));
}

} // namespace
