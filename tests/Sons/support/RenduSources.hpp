#pragma once

// Small audio sources for the render engine's and the mixer's tests: exact values, call sizes, lifetime.
#include "Sons/SourceAudio.hpp"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace Sons::Essai {

/// Plays the same value on both channels, for ever.
class SourceConstante : public SourceAudio
{
public:
    explicit SourceConstante(float valeur) : valeur_(valeur) {}
    void remplir(float* g, float* d, std::size_t n) noexcept override
    {
        std::fill_n(g, n, valeur_);
        std::fill_n(d, n, valeur_);
    }

private:
    float valeur_;
};

/// A constant source that notes the size of every call (into room reserved up front).
class SourceEnregistreuse : public SourceAudio
{
public:
    explicit SourceEnregistreuse(float valeur = 0.5f) : valeur_(valeur) { appels.reserve(1024); }
    void remplir(float* g, float* d, std::size_t n) noexcept override
    {
        if (appels.size() < appels.capacity()) appels.push_back(n);
        std::fill_n(g, n, valeur_);
        std::fill_n(d, n, valeur_);
    }
    std::vector<std::size_t> appels;

private:
    float valeur_;
};

/// A looping buffer, like an ambience layer without one-shots: copies frames and wraps at the end.
class SourceEnBoucle : public SourceAudio
{
public:
    SourceEnBoucle(std::vector<float> gauche, std::vector<float> droite)
        : gauche_(std::move(gauche)), droite_(std::move(droite))
    {}
    void remplir(float* g, float* d, std::size_t n) noexcept override
    {
        std::size_t fait = 0;
        while (fait < n) {
            const std::size_t k = std::min(n - fait, gauche_.size() - position_);
            std::copy_n(gauche_.data() + position_, k, g + fait);
            std::copy_n(droite_.data() + position_, k, d + fait);
            fait += k;
            position_ = (position_ + k) % gauche_.size();
        }
    }

private:
    std::vector<float> gauche_;
    std::vector<float> droite_;
    std::size_t position_ = 0;
};

} // namespace Sons::Essai
