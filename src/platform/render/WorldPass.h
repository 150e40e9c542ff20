// The world through the main camera: the background colour, then sprites, meshes and particles by
// sorting layer and order (ties in the order they were gathered: sprites, meshes, particles).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;

namespace hh {

class Atlas;
class Batch;
class MeshRenderer;
class ParticleEmitter;
class SpriteRenderer;

// What the main camera sees, in world units, and how world points land on the screen.
struct WorldView {
    Vec2 out;     // the drawing size in pixels
    Vec2 centre;  // the camera's position
    float ppu = 1;
    float halfW = 0, halfH = 0;

    Vec2 toScreen(Vec2 w) const {
        return {out.x / 2 + (w.x - centre.x) * ppu, out.y / 2 - (w.y - centre.y) * ppu};
    }
    bool sees(Vec2 lo, Vec2 hi) const {
        return !(hi.x < centre.x - halfW || lo.x > centre.x + halfW || hi.y < centre.y - halfH ||
                 lo.y > centre.y + halfH);
    }
};

void drawSprite(Batch& batch, Atlas& atlas, const WorldView& view, SpriteRenderer& sprite);
void drawMesh(Batch& batch, const WorldView& view, MeshRenderer& mesh);
void drawParticles(Batch& batch, Atlas& atlas, const WorldView& view, ParticleEmitter& particles);

class WorldPass {
public:
    void draw(SDL_Renderer* renderer, Batch& batch, Atlas& atlas, Vec2 out);

private:
    struct Item {
        int layer, order;
        size_t seq;
        SpriteRenderer* sprite;
        MeshRenderer* mesh;
        ParticleEmitter* particles;
    };
    std::vector<Item> items_;  // kept from frame to frame
};

}  // namespace hh
