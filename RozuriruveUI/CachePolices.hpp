#pragma once

#include <QFont>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace RozuriruveUI {

/// The key of a (size, weight) pair: both numbers in their shortest exact decimal form with at least one
/// fractional digit, joined by "-" (13 and 400 give "13.0-400.0"; 13.5 and 400 give "13.5-400.0").
std::string clePolice(double taille, double poids);

/// Fonts built once per (size, weight) and kept for the life of the cache. Safe from any thread: one lock is held
/// across the lookup, the build of a missing font and its insertion, so two threads asking for the same key build
/// it once.
class CachePolices
{
public:
    using Fabrique = std::function<QFont(double taille, double poids)>;
    explicit CachePolices(Fabrique fabrique) : fabrique_(std::move(fabrique)) {}

    QFont police(double taille, double poids);
    /// The keys held, in no particular order.
    std::vector<std::string> cles() const;

private:
    Fabrique fabrique_;
    mutable std::mutex verrou_;
    std::unordered_map<std::string, QFont> polices_;
};

} // namespace RozuriruveUI
