#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "platform/EnabledList.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Inspector.h"
#include "platform/Time.h"
#include "platform/physics/DrawnPose.h"

namespace hh {
namespace {

// Each emitter draws from a sequence of its own, started from a running count kept by its engine,
// so effects never change what the game's random numbers give and a second run in the same
// process draws the same effects as the first.
struct EmitterSeeds {
    uint32_t count = 0x9E3779B9u;
};
uint32_t nextSeed() {
    uint32_t& count = EngineContext::current().get<EmitterSeeds>().count;
    count = count * 1664525u + 1013904223u;
    return count | 1u;
}

}  // namespace

ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Graphic(o),
      sprite(o.sprite),
      rate(o.rate),
      emitting(o.emitting),
      lifetime(o.lifetime),
      lifetimeSpread(o.lifetimeSpread),
      speed(o.speed),
      speedSpread(o.speedSpread),
      direction(o.direction),
      spread(o.spread),
      area(o.area),
      startSize(o.startSize),
      endSize(o.endSize),
      startColor(o.startColor),
      endColor(o.endColor),
      gravity(o.gravity),
      drag(o.drag),
      spinSpeed(o.spinSpeed),
      worldSpace(o.worldSpace),
      additive(o.additive),
      maxParticles(o.maxParticles),
      sortingLayer(o.sortingLayer),
      sortingOrder(o.sortingOrder),
      rng_(nextSeed()) {}

float ParticleEmitter::random01() {
    // xorshift32: cheap, and plenty for looks.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleEmitter::emit(int count) {
    if (!gameObject) return;
    int room = std::max(0, maxParticles) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // Particles left behind in the world start where the emitter is drawn (on a body, between its
    // physics steps), so a trail leaves the exhaust pipe on screen, not a step ahead of it.
    Affine2 xf = worldSpace ? DrawnPoses::localToWorld(*gameObject) : gameObject->transform.localToWorld();
    for (int i = 0; i < count; ++i) {
        Particle p;
        Vec2 local{(random01() - 0.5f) * area.x, (random01() - 0.5f) * area.y};
        float angle = (direction + (random01() - 0.5f) * spread) * kDegToRad;
        float v = speed + (random01() * 2 - 1) * speedSpread;
        Vec2 dir{std::cos(angle), std::sin(angle)};
        if (worldSpace) {
            p.position = xf.apply(local);
            Vec2 origin = xf.apply({0, 0});
            Vec2 tip = xf.apply(dir);
            Vec2 d = tip - origin;
            float len = std::sqrt(d.x * d.x + d.y * d.y);
            p.velocity = len > 0 ? d * (v / len) : Vec2{0, 0};
        } else {
            p.position = local;
            p.velocity = dir * v;
        }
        p.life = std::max(0.01f, lifetime + (random01() * 2 - 1) * lifetimeSpread);
        p.spinSpeed = spinSpeed * (random01() * 2 - 1);
        p.spin = random01() * 360;
        particles_.push_back(p);
    }
}

void ParticleEmitter::burst(int count) {
    if (particles_.capacity() < static_cast<size_t>(std::max(0, maxParticles)))
        particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    emit(count);
}

void ParticleEmitter::simulate(float dt) {
    if (!(dt > 0)) return;
    // Age and move; the dead leave by swapping with the last, so nothing shifts or allocates.
    float slow = drag > 0 ? 1.0f / (1.0f + dt * drag) : 1.0f;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * slow;
        p.position = p.position + p.velocity * dt;
        p.spin += p.spinSpeed * dt;
        ++i;
    }
    if (emitting && rate > 0) {
        // What the rate owes is capped at a full set, so an endless rate or a long frame stays in range.
        float cap = static_cast<float>(std::max(0, maxParticles));
        carry_ = std::min(carry_ + rate * dt, cap);
        int n = static_cast<int>(carry_);
        carry_ -= static_cast<float>(n);
        emit(n);
    }
    // Bounds for culling, in world units.
    if (particles_.empty()) {
        boundsMin_ = boundsMax_ = {};
        return;
    }
    float half = 0.5f * std::max(startSize, endSize);
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Particle& p : particles_) {
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
    }
    if (!worldSpace && gameObject) {
        // Local particles: the box of the transformed corners.
        Affine2 xf = gameObject->transform.localToWorld();
        Vec2 c[4] = {xf.apply(lo), xf.apply({lo.x, hi.y}), xf.apply({hi.x, lo.y}), xf.apply(hi)};
        lo = hi = c[0];
        for (const Vec2& q : c) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        Vec2 s = gameObject->transform.lossyScale();
        half *= std::max(std::abs(s.x), std::abs(s.y));
    }
    boundsMin_ = lo - Vec2{half, half};
    boundsMax_ = hi + Vec2{half, half};
}

float ParticleEmitter::sizeAt(const Particle& p) const {
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    return lerp(startSize, endSize, t);
}

Color ParticleEmitter::colorAt(const Particle& p) const {
    float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
    return {lerp(startColor.r, endColor.r, t), lerp(startColor.g, endColor.g, t),
            lerp(startColor.b, endColor.b, t), lerp(startColor.a, endColor.a, t)};
}

const std::vector<ParticleEmitter*>& ParticleEmitter::all() {
    return EnabledList<ParticleEmitter>::all();
}

void ParticleEmitter::onEnable() {
    if (!rng_) rng_ = nextSeed();
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
    carry_ = 0;
    EnabledList<ParticleEmitter>::add(this);
}

void ParticleEmitter::onDisable() {
    EnabledList<ParticleEmitter>::remove(this);
    particles_.clear();
    boundsMin_ = boundsMax_ = {};
}

void ParticleEmitter::onFrame() {
    simulate(Time::deltaTime());
}

void ParticleEmitter::inspect(Inspector& in) {
    in.field("rate", rate);
    in.field("emitting", emitting);
    in.field("additive", additive);
    int alive = aliveCount();
    in.field("aliveCount", alive);
}

}  // namespace hh
