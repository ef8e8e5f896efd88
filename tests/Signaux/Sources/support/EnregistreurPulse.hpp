#pragma once

#include <map>
#include <string>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace Essai {

/// A recording stream of our own on a test server, opened corked, that the test corks and uncorks.
class EnregistreurPulse
{
public:
    /// Connects to `serveur` as the application `idApplication` and opens a corked recording of `source`.
    EnregistreurPulse(const std::string& serveur, const std::string& source, const std::string& idApplication);
    /// The same, the client saying of itself exactly `proprietes` ("application.name"…): a value given empty
    /// stays empty instead of being filled in by libpulse.
    EnregistreurPulse(const std::string& serveur, const std::string& source,
                      const std::map<std::string, std::string>& proprietes);
    ~EnregistreurPulse();
    EnregistreurPulse(const EnregistreurPulse&) = delete;
    EnregistreurPulse& operator=(const EnregistreurPulse&) = delete;

    /// The stream is open (false when the server could not be reached within a few seconds).
    bool estPret() const { return pret_; }
    /// Corks (true) or uncorks the stream and waits for the server's answer.
    bool corker(bool corke);

private:
    bool attendre(bool (*condition)(EnregistreurPulse&));

    pa_threaded_mainloop* boucle_ = nullptr;
    pa_context* contexte_ = nullptr;
    pa_stream* flux_ = nullptr;
    bool pret_ = false;
    int reponses_ = 0;
    int attendues_ = 0;
};

} // namespace Essai
