#pragma once

// The room each children's picture keeps for a line of words: the generator
// draws the picture's figures clear of it, the game writes the line into it
// (PictureWords). Plain values, so that the generator can include it too.
struct WordRoom {
    // In fractions of the picture's size, from its bottom left: the room's
    // centre and its width and height.
    float x, y, width, height;

    constexpr float left() const { return x - width / 2; }
    constexpr float right() const { return x + width / 2; }
    constexpr float bottom() const { return y - height / 2; }
    constexpr float top() const { return y + height / 2; }
};

namespace WordRooms {
// Under the animal on a loading picture.
inline constexpr WordRoom kLoading{0.5f, 0.18f, 0.8f, 0.16f};
// Above the three animals on a world's congratulations.
inline constexpr WordRoom kHooray{0.5f, 0.8f, 0.8f, 0.22f};
// Under the animals, clear of the more-games bubble over the box's lower right corner.
inline constexpr WordRoom kFoundEveryAnimal{0.5f, 0.16f, 0.66f, 0.11f};
// In the band above the memory result's middle star, which stands highest.
inline constexpr WordRoom kWellDone{0.5f, 0.93f, 0.8f, 0.1f};
// A world's (or the memory game's) name under the figures on its menu logo.
inline constexpr WordRoom kLogoTitle{0.5f, 0.14f, 0.86f, 0.16f};
// A world's name on its ribbon in the book.
inline constexpr WordRoom kBookTitle{0.5f, 0.59f, 0.7f, 0.6f};
}  // namespace WordRooms
