// The application's output in a session whose PipeWire has no PulseAudio server (a desktop without pipewire-pulse):
// PulseAudio's protocol finds no server, the session declares none, and SDL's own PipeWire driver plays. What the
// private daemon holds (pw-dump) says where the sound goes.
#include "Fondation/PlanificateurManuel.hpp"
#include "Sons/Melangeur.hpp"
#include "Sons/Pulse/LieuxDuServeurPulse.hpp"
#include "Sons/Pulse/SortieAudioPulse.hpp"
#include "Sons/SDL/SortieAudioSDL.hpp"
#include "Sons/SortieAudioDeRepli.hpp"
#include "Sons/support/AttenteDeLaSortie.hpp"
#include "Sons/support/ServeursDeSon.hpp"
#include "commun/DossiersPersonnelsTemporaires.hpp"
#include "commun/Patienter.hpp"
#include "commun/VariableTemporaire.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

using namespace Sons;

namespace {

/// A session of the test's own (its runtime folder is where the daemon listens) that names no sound server.
struct SortieSurPipeWireSeul : testing::Test
{
    void SetUp() override
    {
        if (LieuxDuServeurPulse::deCetteSession().serveurDeclare())
            GTEST_SKIP() << "un serveur PulseAudio de tout le système est déclaré sur cette machine : "
                            "pas de session sans PulseAudio pour l'essai";
        std::string erreur;
        pipeWire = Sons::Essai::PipeWireDeTest::demarrer(personnels.dossiers().execution, erreur, false);
        if (!pipeWire) GTEST_SKIP() << erreur;
    }

    ::Essai::DossiersPersonnelsTemporaires personnels;
    ::Essai::VariableTemporaire serveur{"PULSE_SERVER", nullptr};
    ::Essai::VariableTemporaire dossierPulse{"PULSE_RUNTIME_PATH", nullptr};
    ::Essai::VariableTemporaire pilotes{"SDL_AUDIODRIVER", nullptr};
    ::Essai::VariableTemporaire distant{"PIPEWIRE_REMOTE", nullptr};
    std::unique_ptr<Sons::Essai::PipeWireDeTest> pipeWire;
};

QString texte(const QJsonValue& v)
{
    return v.isString() ? v.toString() : QString::number(v.toInteger());
}

/// Whether the daemon, as `json` describes it, holds a playback stream of this process (its client's), named after
/// the application, that runs and is linked to the null sink.
bool fluxDeCeProcessusVersLeHautParleur(const std::string& json)
{
    const QJsonArray objets = QJsonDocument::fromJson(QByteArray::fromStdString(json)).array();
    const auto objetsDe = [&](const char* type) {
        QList<QJsonObject> resultat;
        for (const QJsonValue& o : objets)
            if (o["type"].toString() == type) resultat.append(o.toObject());
        return resultat;
    };
    const QString processus = QString::number(::getpid());
    QList<qint64> clients;
    for (const QJsonObject& c : objetsDe("PipeWire:Interface:Client"))
        if (texte(c["info"]["props"]["application.process.id"]) == processus) clients.append(c["id"].toInteger());
    QList<qint64> flux;
    qint64 hautParleur = -1;
    for (const QJsonObject& n : objetsDe("PipeWire:Interface:Node")) {
        const QJsonObject p = n["info"]["props"].toObject();
        if (p["node.name"].toString() == "haut_parleur") hautParleur = n["id"].toInteger();
        if (p["media.class"].toString() == "Stream/Output/Audio" && clients.contains(p["client.id"].toInteger()) &&
            p["application.name"].toString() == "Zidedevovozez" && n["info"]["state"].toString() == "running")
            flux.append(n["id"].toInteger());
    }
    for (const QJsonObject& l : objetsDe("PipeWire:Interface:Link"))
        if (flux.contains(l["info"]["output-node-id"].toInteger()) &&
            l["info"]["input-node-id"].toInteger() == hautParleur)
            return true;
    return false;
}

/// Runs the output's answers and moves the clock with real time (a pause's fade, then the wait for what the device
/// held) until `condition` holds; false after 30 s.
bool suivreLHorlogeJusquA(Fondation::PlanificateurManuel& planificateur, const std::function<bool()>& condition)
{
    return Sons::Essai::attendreQue(planificateur, [&] {
        planificateur.avancer(0.02);
        return condition();
    });
}

} // namespace

TEST_F(SortieSurPipeWireSeul, LaSortieDeLApplicationJoueParLePiloteDePipeWireDeSDL)
{
    Fondation::PlanificateurManuel planificateur;
    SortieAudioDeRepli* sortie = nullptr;
    MoteurDeRendu* moteur = nullptr;
    // Built as the application builds its output where SDL_AUDIODRIVER names nothing.
    const auto fabrique = SortieAudioPulse::avecRepli({"SDL", SortieAudioSDL::fabrique()});
    Melangeur m(Melangeur::Mode::tempsReel, 5, planificateur,
                [&](MoteurDeRendu& leMoteur, Fondation::Planificateur& p) {
                    auto faite = fabrique(leMoteur, p);
                    sortie = dynamic_cast<SortieAudioDeRepli*>(faite.get());
                    moteur = &leMoteur;
                    return faite;
                });
    ASSERT_NE(sortie, nullptr);
    m.ajouter(Melangeur::Son::bruit(CouleurBruit::rose), 1.0f, std::nullopt, 0);
    m.commencerSeance(0.1);

    ASSERT_TRUE(Sons::Essai::attendreQue(planificateur, [&] { return sortie->etat() != SortieAudio::Etat::ouverture; }))
        << "no answer from either output";
    ASSERT_EQ(sortie->etat(), SortieAudio::Etat::joue) << sortie->raison();
    EXPECT_TRUE(sortie->enRepli()) << "PulseAudio's protocol found a server where none runs";
    EXPECT_FALSE(m.muet());
    EXPECT_TRUE(Sons::Essai::attendreTrames(*moteur, 24000)) << "the device does not ask for sound";
    // WirePlumber links the stream to the loudspeaker a moment after it appears.
    EXPECT_TRUE(::Essai::patienter([&] { return fluxDeCeProcessusVersLeHautParleur(pipeWire->decrire()); }, 10))
        << pipeWire->decrire();

    // Closed, it leaves nothing in the daemon; opened again, PulseAudio's protocol is asked first, and SDL plays.
    m.mettreEnPause(0.1);
    ASSERT_TRUE(suivreLHorlogeJusquA(planificateur, [&] { return sortie->etat() == SortieAudio::Etat::fermee; }));
    EXPECT_TRUE(::Essai::patienter([&] { return !fluxDeCeProcessusVersLeHautParleur(pipeWire->decrire()); }, 10));
    m.reprendre(0.1);
    ASSERT_TRUE(
        Sons::Essai::attendreQue(planificateur, [&] { return sortie->etat() != SortieAudio::Etat::ouverture; }));
    EXPECT_EQ(sortie->etat(), SortieAudio::Etat::joue) << sortie->raison();
    EXPECT_TRUE(sortie->enRepli());
    EXPECT_TRUE(::Essai::patienter([&] { return fluxDeCeProcessusVersLeHautParleur(pipeWire->decrire()); }, 10));
}
