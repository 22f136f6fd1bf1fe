#pragma once

#include "app/PieceList.hpp"

#include <SFML/Graphics.hpp>

#include <vector>

// Still pieces of a picture (texts, sprites, rectangles, their outlines) as
// the quads the graphics library would draw for them, in the same order: two
// batches that are equal draw the same picture, so a kept picture of the
// pieces is made anew only when they are not; and all of them draw in as few
// draws as their textures allow, pixel for pixel as the pieces themselves.
// Only pieces that are neither rotated nor slanted.
class QuadBatch : public sf::Drawable, public PieceList
{
public:
    // Corners on the scene and in the texture (none for a plain colour).
    struct Quad {
        float left, top, right, bottom;
        float u1, v1, u2, v2;
        sf::Color colour;
        bool operator==(const Quad& other) const;
    };

    void clear();
    void add(const sf::Text& text) override;
    void add(const sf::Sprite& sprite) override;
    void add(const sf::RectangleShape& shape) override;
    void add(const sf::VertexArray& quads) override;
    bool empty() const { return runs.empty(); }
    bool operator==(const QuadBatch& other) const;
    bool operator!=(const QuadBatch& other) const { return !(*this == other); }

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    virtual ~QuadBatch();

private:
    // Quads that follow one another with the same texture.
    struct Run {
        const sf::Texture* texture;
        std::vector<Quad> quads;
        bool operator==(const Run& other) const { return texture == other.texture && quads == other.quads; }
    };
    void addQuad(const sf::Texture* texture, const Quad& quad);
    void addRect(const sf::Transform& transform, float left, float top, float right, float bottom, sf::Color colour);
    static void append(sf::VertexArray& vertices, const Quad& quad);

    std::vector<Run> runs;
    mutable sf::VertexArray vertices{sf::Triangles};
};
