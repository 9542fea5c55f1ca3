#pragma once
// A small arena for drawing tests and the render benchmark's sibling: a
// floor, a few blocks and units, a buff disc, and a camera above it.
#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace sdltest {

inline eng::MeshRenderer* Shape(const char* name, eng::MeshKind kind, eng::Vec3 pos, eng::Vec3 scale, eng::Color c) {
    auto* go = eng::GameObject::Create(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->mesh = kind;
    eng::Material* m = eng::Material::Create(name);
    m->SetColor(c);
    r->SetSharedMaterial(m);
    return r;
}

inline eng::Camera* TopCamera() {
    auto* go = eng::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 30, -18});
    go->transform().SetRotation(eng::Quat::Euler(60, 0, 0));
    auto* cam = go->AddComponent<eng::Camera>();
    cam->backgroundColor = {0, 0, 0, 1};
    return cam;
}

// Draws with a software renderer into an ARGB surface the caller frees.
SDL_Surface* DrawFrame(int width, int height);

inline SDL_Color PixelAt(SDL_Surface* s, int x, int yUp) {
    int y = s->h - 1 - yUp;
    Uint32 p = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    SDL_Color c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace sdltest
