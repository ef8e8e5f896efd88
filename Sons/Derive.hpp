#pragma once

#include "Fondation/ValeurJson.hpp"

#include <cstddef>
#include <functional>

namespace Sons {

/// A slow random volume drift: the gain glides between `minimum` and `maximum`, each glide lasting a duration
/// drawn uniformly from `periode`. A plain value; the mixer's public interface takes it.
struct Derive
{
    /// A closed range of seconds.
    struct Periode
    {
        double bas = 0;
        double haut = 0;
        friend bool operator==(const Periode&, const Periode&) = default;
    };

    /// Lowest gain the drift may reach, 0...1.
    float minimum = 0;
    /// Highest gain the drift may reach, 0...1.
    float maximum = 1;
    /// Range of one glide's duration; both ends at least 0.5 s.
    Periode periode;

    /// Clamps `minimum` and `maximum` into 0...1 (a value that is not a number counts as 0), keeps the smaller as
    /// `minimum`, and raises each end of `periode` to at least 0.5 s.
    Derive(float minimum, float maximum, Periode periode) noexcept;

    /// The values exactly as given (JSON decoding takes them as they stand).
    static Derive brut(float minimum, float maximum, Periode periode) noexcept;

    /// 0.6...1.0 over 8...20 s: what the sound library passes for every sound it adds.
    static const Derive standard;
    /// 0.3...1.0 over 6...15 s.
    static const Derive ample;

    friend bool operator==(const Derive&, const Derive&) = default;

    /// {"minimum": number, "maximum": number, "periode": [lower, upper]}.
    Fondation::Json::Valeur versJson() const;
    /// Every key required, values taken without clamping; a "periode" that is not two numbers with the lower not
    /// above the upper fails. Throws `Fondation::Json::ErreurJson`.
    static Derive depuisJson(const Fondation::Json::Valeur& v);

private:
    Derive() = default;
};

inline const Derive Derive::standard{0.6f, 1.0f, {8.0, 20.0}};
inline const Derive Derive::ample{0.3f, 1.0f, {6.0, 15.0}};

} // namespace Sons

/// Hashes every field, -0.0 as 0.0 (they compare equal).
template <> struct std::hash<Sons::Derive>
{
    std::size_t operator()(const Sons::Derive& d) const noexcept;
};
