#pragma once

#include "Fondation/Geometrie.hpp"

namespace Plateforme {

/// Where the pointer is, in the application's screen points.
class Pointeur
{
public:
    virtual ~Pointeur() = default;
    virtual Fondation::Point position() const = 0;
};

/// The pointer as Qt sees it.
class PointeurQt final : public Pointeur
{
public:
    Fondation::Point position() const override;
};

} // namespace Plateforme
