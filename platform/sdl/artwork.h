#pragma once
// The game's sprites and icons, drawn in code: rank badges, name plates,
// versus banners, rank icons, the nuke button's two looks, the tutorial hand,
// cheer bursts, the console's log icons, and white "circle" and "ring"
// shapes for tinted round images.
//
// Colours come from the "sprites" table of the resource "ui" (name -> RGBA)
// when it has the name; shapes come from the name's prefix. Sprites already
// in the store keep their place, so call this before the scenes are built
// for the drawn looks to win over plain colour swatches.
namespace ba::sdl {

// Creates every sprite of the table plus the console icons. Returns how many
// were created (0 when all existed).
int RegisterArtwork();

}  // namespace ba::sdl
