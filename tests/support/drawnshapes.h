// What looks drew, read back from a recording GUI renderer's calls: every
// colour rectangle, frame, textured rectangle and text becomes one shape in
// the coordinates the look drew in (the widget's own: the transform in force
// is kept apart as the origin), so a look's test states its rectangles and
// colours as the look draws them. Describe writes a shape in one line:
//
//     box 0,0 56x24 top 128,128,128,255 bottom 192,192,192,255
//     frame 1,1 56x24 width 1 0,0,0,255
//     tile 4,4 14x14 0,0,0,255 uv 0.25,0 0.5,0.25
//     text "OK" 20,3 height 18 0,0,0,255
//
// Colours are red, green, blue, alpha: one colour for equal corners, "top …
// bottom …" or "left … right …" for a gradient, else "corners" and the four
// from top-left to bottom-right. A tile's uv are the texture coordinates at
// its top-left and bottom-right corners. Calls that draw nothing (Begin,
// transforms, ...) are left out; a primitive of another shape reads
// "primitive".
#pragma once

#include "gui/rectangle.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"
#include "support/recordingguirenderer.h"

#include <cstddef>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace quillomard::testing_support
{

struct DrawnShape
{
    enum Kind
    {
        e_box,
        e_frame,
        e_tile,
        e_text,
        e_other,
    };

    Kind kind = e_other;
    gui::Rectangle area{0, 0, 0, 0};
    color4b topLeft, topRight, bottomLeft, bottomRight;
    float frameWidth = 0;
    // Tiles and text: the texture or the font drawn with.
    const void* texture = nullptr;
    vec2 uvTopLeft = vec2::ZERO;
    vec2 uvBottomRight = vec2::ZERO;
    std::string text;
    float textHeight = 0;
    // The translation of the transform in force: where the manager put the widget.
    vec2 origin = vec2::ZERO;
};

inline std::vector<DrawnShape> ReadShapes(const std::vector<RecordingGUIRenderer::Call>& calls)
{
    std::vector<DrawnShape> shapes;
    for (const RecordingGUIRenderer::Call& call : calls)
    {
        // The vertices the primitives used.
        const auto used = [&call](const auto& vertices)
        {
            const std::size_t end =
                call.first + gui::Renderer::GetNumPrimitiveVertices(call.type, call.count);
            using Vertex = typename std::decay_t<decltype(vertices)>::value_type;
            return end <= vertices.size()
                       ? std::vector<Vertex>(vertices.begin() + call.first, vertices.begin() + end)
                       : std::vector<Vertex>();
        };
        const std::vector<gui::VertexC> colored = used(call.colored);
        const std::vector<gui::VertexCT> textured = used(call.textured);
        DrawnShape shape;
        shape.origin = vec2(call.transform[3][0], call.transform[3][1]);
        // The vertex orders of Renderer::DrawRectangle and DrawRectangleFrame.
        const auto corners = [&shape](const vec3& topLeft, const vec3& bottomRight)
        {
            shape.area = gui::Rectangle(topLeft.x, topLeft.y, bottomRight.x - topLeft.x,
                                        bottomRight.y - topLeft.y);
        };
        const auto rectangle = [&](const auto& v)
        {
            corners(v[0].position, v[2].position);
            shape.topLeft = v[0].color;
            shape.bottomLeft = v[1].color;
            shape.bottomRight = v[2].color;
            shape.topRight = v[3].color;
        };
        if (call.name == "DrawPrimitiveColored" && call.type == gui::e_pt_triangle_fan &&
            colored.size() == 4)
        {
            shape.kind = DrawnShape::e_box;
            rectangle(colored);
        }
        else if (call.name == "DrawPrimitiveColored" && call.type == gui::e_pt_triangle_strip &&
                 colored.size() == 10)
        {
            const auto& v = colored;
            shape.kind = DrawnShape::e_frame;
            corners(v[0].position, v[4].position);
            shape.frameWidth = v[1].position.x - v[0].position.x;
            shape.topLeft = v[0].color;
            shape.topRight = v[2].color;
            shape.bottomRight = v[4].color;
            shape.bottomLeft = v[6].color;
        }
        else if (call.name == "DrawPrimitiveTextured" && call.type == gui::e_pt_triangle_fan &&
                 textured.size() == 4)
        {
            shape.kind = DrawnShape::e_tile;
            rectangle(textured);
            shape.texture = call.texture;
            shape.uvTopLeft = textured[0].texCoord;
            shape.uvBottomRight = textured[2].texCoord;
        }
        else if (call.name == "DrawText")
        {
            shape.kind = DrawnShape::e_text;
            shape.area = gui::Rectangle(call.textParams.position, vec2::ZERO);
            shape.topLeft = shape.topRight = shape.bottomLeft = shape.bottomRight =
                call.textParams.color;
            shape.texture = call.texture;
            shape.text = call.text;
            shape.textHeight = call.textParams.metrics.height;
        }
        else if (call.name.starts_with("DrawPrimitive"))
            shape.kind = DrawnShape::e_other;
        else
            continue;
        shapes.push_back(shape);
    }
    return shapes;
}

// An area as "x,y wxh".
inline std::string RectangleText(const gui::Rectangle& r)
{
    std::ostringstream out;
    out << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height;
    return out.str();
}

inline std::string Describe(const DrawnShape& shape)
{
    std::ostringstream out;
    const auto colour = [&out](color4b c)
    {
        out << int(c.red) << ',' << int(c.green) << ',' << int(c.blue) << ',' << int(c.alpha);
    };
    const auto colours = [&]
    {
        if (shape.topLeft == shape.topRight && shape.topLeft == shape.bottomLeft &&
            shape.topLeft == shape.bottomRight)
            colour(shape.topLeft);
        else if (shape.topLeft == shape.topRight && shape.bottomLeft == shape.bottomRight)
        {
            out << "top ";
            colour(shape.topLeft);
            out << " bottom ";
            colour(shape.bottomLeft);
        }
        else if (shape.topLeft == shape.bottomLeft && shape.topRight == shape.bottomRight)
        {
            out << "left ";
            colour(shape.topLeft);
            out << " right ";
            colour(shape.topRight);
        }
        else
        {
            out << "corners";
            for (color4b c : {shape.topLeft, shape.topRight, shape.bottomLeft, shape.bottomRight})
            {
                out << ' ';
                colour(c);
            }
        }
    };
    const gui::Rectangle& a = shape.area;
    const auto place = [&]
    {
        out << RectangleText(a) << ' ';
    };
    switch (shape.kind)
    {
    case DrawnShape::e_box:
        out << "box ";
        place();
        colours();
        break;
    case DrawnShape::e_frame:
        out << "frame ";
        place();
        out << "width " << shape.frameWidth << ' ';
        colours();
        break;
    case DrawnShape::e_tile:
        out << "tile ";
        place();
        colours();
        out << " uv " << shape.uvTopLeft.x << ',' << shape.uvTopLeft.y << ' '
            << shape.uvBottomRight.x << ',' << shape.uvBottomRight.y;
        break;
    case DrawnShape::e_text:
        out << "text \"" << shape.text << "\" " << a.x << ',' << a.y << " height "
            << shape.textHeight << ' ';
        colour(shape.topLeft);
        break;
    case DrawnShape::e_other:
        out << "primitive";
        break;
    }
    return out.str();
}

inline std::vector<std::string> DescribeShapes(const std::vector<RecordingGUIRenderer::Call>& calls)
{
    std::vector<std::string> lines;
    for (const DrawnShape& shape : ReadShapes(calls))
        lines.push_back(Describe(shape));
    return lines;
}

} // namespace quillomard::testing_support
