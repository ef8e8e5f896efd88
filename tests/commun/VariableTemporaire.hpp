#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace Essai {

/// Sets an environment variable (none: unsets it) for the life of the object, then puts the old value back.
/// Set it before starting threads that read the environment.
class VariableTemporaire
{
public:
    VariableTemporaire(const char* nom, const char* valeur) : nom_(nom)
    {
        if (const char* ancienne = std::getenv(nom)) ancienne_ = ancienne;
        if (valeur)
            ::setenv(nom, valeur, 1);
        else
            ::unsetenv(nom);
    }
    VariableTemporaire(const char* nom, const std::string& valeur) : VariableTemporaire(nom, valeur.c_str()) {}
    ~VariableTemporaire()
    {
        if (ancienne_)
            ::setenv(nom_.c_str(), ancienne_->c_str(), 1);
        else
            ::unsetenv(nom_.c_str());
    }
    VariableTemporaire(const VariableTemporaire&) = delete;
    VariableTemporaire& operator=(const VariableTemporaire&) = delete;

private:
    std::string nom_;
    std::optional<std::string> ancienne_;
};

} // namespace Essai
