#pragma once
// The game's sprites and icons, drawn in code: rank badges, name plates,
// versus banners, rank icons, the nuke button's two looks, the tutorial hand,
// cheer bursts, the console's log icons, and white "circle" and "ring"
// shapes for tinted round images.
//
// Colours come from the "sprites" table of the resource "ui" (name -> RGBA)
// when it has the name; shapes come from the name's prefix. Sprites already
// in the store with a real picture are left alone; plain one-colour swatches
// (what a scene registers when it has no art) are repainted in place, so the
// images that show them get the drawing whenever this runs. The game hands
// it to the engine's ArtworkPainter, so it runs where something is drawn;
// nothing here needs a platform.
namespace ba {

// Creates or repaints every sprite of the table plus the console icons.
// Returns how many were drawn (0 when all had pictures already).
int RegisterArtwork();

}  // namespace ba
