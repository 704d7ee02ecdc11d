// The outline a picture's opaque part draws, read from its alpha: the box it fills inside the
// picture (art often leaves room for a shadow) and the radius of its corners, so that the
// focus ring can follow a round button as a circle, a pill as a pill and a card as a card.
#pragma once

struct SDL_Surface;

struct ArtShape {
    // Fractions of the picture's width and height, from its left and top edges.
    float left = 0, top = 0, right = 1, bottom = 1;
    // Corner radius as a fraction of the picture's width.
    float radius = 0;
    friend bool operator==(const ArtShape&, const ArtShape&) = default;
};

// A picture without alpha, or one that could not be read, fills its box with square corners.
ArtShape measureArtShape(SDL_Surface* picture);
