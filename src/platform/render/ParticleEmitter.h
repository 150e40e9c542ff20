// A particle emitter: smoke, fire, dust, sparks and fireworks, drawn by the renderer in the world
// with the sprites. Particles are born at a rate and in bursts, live for a while, fly out at a speed
// within a cone, fall with their own gravity and change size and colour over their life. They are
// only looks: they never touch physics and draw nothing from the game's random numbers. A hidden or
// disabled emitter costs nothing (no update, no drawing) and starts empty when shown again. Nothing
// is allocated after the emitter is first enabled.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphic.h"
#include "platform/Math.h"

namespace hh {

class ParticleEmitter : public Graphic {
public:
    ParticleEmitter() { raycastTarget = false; }
    ParticleEmitter(const ParticleEmitter& o);

    struct Particle {
        Vec2 position;  // world space, or the emitter's space when not worldSpace
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float spin = 0;  // degrees
        float spinSpeed = 0;
    };

    // Art of one particle (SVG); its colour multiplies the art, then the emitter's `color`.
    std::string sprite = "fx/soft_dot.svg";
    // Particles born per second while emitting.
    float rate = 10;
    // Emits on its own while enabled; stop() ends it (living particles play out).
    bool emitting = true;
    // Seconds a particle lives: lifetime ± lifetimeSpread.
    float lifetime = 1;
    float lifetimeSpread = 0;
    // Launch speed (world units per second) ± speedSpread, along `direction` (degrees in the emitter's
    // frame, 90 = up) within a cone of `spread` degrees in all.
    float speed = 1;
    float speedSpread = 0;
    float direction = 90;
    float spread = 30;
    // Particles are born anywhere in this box around the emitter (zero: at its point).
    Vec2 area{0, 0};
    // Size (world units, the particle's width) and colour at birth and at death, linear in between.
    float startSize = 0.3f;
    float endSize = 0.6f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    // Acceleration (world units per second², e.g. {0, -9.81} for sparks, {0, 0.5} for rising smoke)
    // and a drag that slows particles: v ← v / (1 + dt·drag).
    Vec2 gravity{0, 0};
    float drag = 0;
    // Degrees per second, ± the same amount at random.
    float spinSpeed = 0;
    // World space: particles stay where they were born as the emitter moves (smoke trailing behind);
    // local: they move with the emitter.
    bool worldSpace = true;
    // Additive: colours add up to light (fire, sparks, glows); otherwise they cover what is behind.
    bool additive = false;
    // The most particles alive at once; births beyond it are skipped.
    int maxParticles = 256;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Emits `count` particles at once (a blast, a firework).
    void burst(int count);
    void play() { emitting = true; }
    // Stops emitting; living particles play out.
    void stop() { emitting = false; }
    // Removes every living particle.
    void clear() { particles_.clear(); }

    int aliveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's size and colour at its age.
    float sizeAt(const Particle& p) const;
    Color colorAt(const Particle& p) const;
    // Box around the living particles in world units (empty when none), for culling.
    Vec2 boundsMin() const { return boundsMin_; }
    Vec2 boundsMax() const { return boundsMax_; }

    // Advances by `dt` seconds (called every frame with the game's delta time; also for tests).
    void simulate(float dt);
    // Seeds the emitter's own random sequence (which is never the game's).
    void seed(uint32_t seed) { rng_ = seed ? seed : 1; }

    static const std::vector<ParticleEmitter*>& all();
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;
    void inspect(Inspector& in) override;

private:
    float random01();
    void emit(int count);
    std::vector<Particle> particles_;
    float carry_ = 0;  // fraction of a particle owed by the rate
    uint32_t rng_ = 0;
    Vec2 boundsMin_, boundsMax_;
};

}  // namespace hh
