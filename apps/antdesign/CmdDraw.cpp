/*
 * Turns a JSON picture description into PNG bytes. RunDraw reads and parses the text, then Draw
 * sizes the canvas, lays down background and frame, and passes the shapes in list order to
 * DrawShape. That function checks a shape's fields and reduces it either to a yes-or-no test run
 * on the canvas cells or to direct writes of single cells. The helpers report a bad value by
 * throwing through Fail, so what they return can be used unchecked; RunDraw catches it and prints
 * the message. No output is written before the whole picture is encoded.
 */
#include "apps/antdesign/CmdDraw.h"

#include "apps/antdesign/CliArgs.h"
#include "apps/antdesign/InputFile.h"
#include "apps/antdesign/LevelFiles.h"
#include "apps/antdesign/PngFile.h"

#include "ant_logic/level/GlobalColorRegistry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

constexpr std::string_view Usage =
    "usage: antdesign draw PICTURE [--out PNG]\n"
    "Draws a level picture from its description (PICTURE - reads standard input) as a PNG for import, one\n"
    "pixel per cell, top row first. The description is a JSON object {\"width\": W, \"height\": H,\n"
    "\"shapes\": [...]}; the shapes are painted in order over a transparent picture, each in \"color\" (a\n"
    "colour-table name such as \"Red\", or \"none\" to clear) on the cells whose centre it holds. x runs\n"
    "right and y down, in cells; a cell x,y spans x..x+1 and y..y+1:\n"
    "  {\"shape\": \"rect\", \"from\": [X0, Y0], \"to\": [X1, Y1]}            the cells X0..X1, Y0..Y1\n"
    "  {\"shape\": \"ellipse\", \"at\": [CX, CY], \"radius\": [RX, RY]}       (\"radius\": R for a circle)\n"
    "  {\"shape\": \"polygon\", \"points\": [[X, Y], ...]}\n"
    "  {\"shape\": \"line\", \"from\": [X, Y], \"to\": [X, Y], \"width\": W}\n"
    "  {\"shape\": \"cells\", \"at\": [X, Y], \"rows\": [\"..RR\", ...], \"colors\": {\"R\": \"Red\"}}  ('.' is left)\n"
    "\"mirror\": true paints a shape a second time, mirrored about the picture's middle column.\n"
    "\"margin\": N adds N cells on every side (the shapes keep their coordinates), \"frame\": COLOR fills\n"
    "them, and \"background\": COLOR fills the whole picture before the shapes. At most 1000 cells per side. Without "
    "--out the PNG goes to standard output. Exit 2 for a description it cannot\n"
    "read.\n";

// Only the name is given, so TakesValue keeps its default of true and --out consumes the argument
// after it.
constexpr OptionSpec Options[] = {{"out"}};

using Json = nlohmann::ordered_json;

struct Point {
    double x = 0;
    double y = 0;
};

// A picture being painted, top row first. The shapes are drawn in the subject's own cells, which start
// margin cells in from the left and top.
struct Canvas {
    int width = 0;
    int height = 0;
    int margin = 0;
    // The subject's width, about whose middle column shapes are mirrored.
    int subjectWidth = 0;
    // Row by row, width * height entries; Draw must size it before anything is painted.
    std::vector<Color32> pixels;

    void Paint(int x, int y, const Color32& color)
    {
        // Cells outside the canvas are dropped silently, which lets a "cells" shape hang over the
        // edge. On a canvas 10 wide, cell (3, 2) is entry 2 * 10 + 3 = 23.
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = color;
        }
    }
    // Every cell whose centre, in the subject's cells, the test holds.
    void Fill(const std::function<bool(const Point&)>& holds, const Color32& color)
    {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Shifts canvas cells into the subject's coordinates and tests the centre. With a
                // margin of 2, canvas column 2 is tested at x = 0.5 and column 0 at -1.5, so a
                // shape with negative coordinates can reach into the margin.
                if (holds(Point{x - margin + 0.5, y - margin + 0.5})) {
                    Paint(x, y, color);
                }
            }
        }
    }
};

// Why a description cannot be drawn; thrown inside this file only and turned into a message.
struct DrawError {
    std::string message;
};

// Being noreturn, it may end a function that has to return a value, as ColorOf does.
[[noreturn]] void Fail(const std::string& message) { throw DrawError{message}; }

double Number(const Json& value, const std::string& what)
{
    if (!value.is_number()) {
        Fail(what + " must be a number");
    }
    const double number = value.get<double>();
    // The bound keeps the later conversions to int and the squared distances well inside their
    // ranges.
    if (!std::isfinite(number) || std::fabs(number) > 1e6) {
        Fail(what + " is out of range");
    }
    return number;
}

// The result refers into object, so the description must outlive it. A value that is not an object
// contains no member and fails here with the same message.
const Json& Member(const Json& object, const char* name, const std::string& where)
{
    if (!object.contains(name)) {
        Fail(where + " has no \"" + name + "\"");
    }
    return object.at(name);
}

Point PointOf(const Json& value, const std::string& what)
{
    if (!value.is_array() || value.size() != 2) {
        Fail(what + " must be [X, Y]");
    }
    return Point{Number(value[0], what), Number(value[1], what)};
}

Color32 ColorOf(const Json& value, const std::string& where)
{
    if (!value.is_string()) {
        Fail(where + ": \"color\" must be a colour-table name or \"none\"");
    }
    const std::string name = value.get<std::string>();
    // "none" paints the same value the canvas starts with, so it erases what earlier shapes left
    // in the cell instead of skipping it.
    if (name == "none") {
        return Color32{};
    }
    for (const ColorEntry& entry : GlobalColorRegistry::All()) {
        // The name must match exactly, including upper and lower case.
        if (entry.Name == name) {
            return Color32{static_cast<std::uint8_t>(entry.R), static_cast<std::uint8_t>(entry.G),
                           static_cast<std::uint8_t>(entry.B), 255};
        }
    }
    Fail(where + ": \"" + name + "\" is no colour of the colour table");
}

// Even-odd test of a point against a closed polygon.
bool InsidePolygon(const std::vector<Point>& points, const Point& p)
{
    bool inside = false;
    // j trails i by one and starts at the last point, so the edge that closes the polygon is
    // tested too.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Point& a = points[i];
        const Point& b = points[j];
        // Counts the edges crossed to the right of p. For the square (0,0), (4,0), (4,4), (0,4)
        // and p = (1.5, 1.5), the edge at x = 4 toggles and the one at x = 0 does not, giving
        // inside. The first test passes only when the ends lie on different sides of p.y, so a
        // horizontal edge never reaches the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

double DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    // This is the squared length, which is what the projection below divides by. It is 0 when both
    // ends coincide; t then stays 0 and the distance is simply the one to a.
    const double length = dx * dx + dy * dy;
    double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
    // Clamping makes points beyond an end measure to that end, so lines get round caps. From (0,0)
    // to (4,0), the point (6,0) has t = 1.5, clamped to 1, and distance 2.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Paints one shape; mirrored says whether x runs from the right edge instead.
void DrawShape(Canvas& canvas, const Json& shape, const std::string& where, bool mirrored)
{
    if (!shape.is_object()) {
        Fail(where + " must be an object");
    }
    // A kind that is not text becomes "", which matches no branch below and ends in the last Fail
    // if the colour is valid.
    const std::string kind = Member(shape, "shape", where).is_string() ? shape.at("shape").get<std::string>() : "";
    const double w = canvas.subjectWidth;
    // Mirrors the tested point rather than the shape, which gives the same picture because the
    // mirroring undoes itself. In a subject 10 wide, the centre of column 2 at 2.5 is tested at
    // 7.5, the centre of column 7.
    const auto flip = [&](Point p) {
        if (mirrored) {
            p.x = w - p.x;
        }
        return p;
    };
    // Handled before "color" is read, since this shape takes its colours from "colors" and needs
    // no colour of its own.
    if (kind == "cells") {
        const Point at = PointOf(Member(shape, "at", where), where + " \"at\"");
        const Json& rows = Member(shape, "rows", where);
        const Json& colors = Member(shape, "colors", where);
        if (!rows.is_array() || !colors.is_object()) {
            Fail(where + ": \"rows\" must be texts and \"colors\" an object of one-letter keys");
        }
        for (std::size_t row = 0; row < rows.size(); ++row) {
            if (!rows[row].is_string()) {
                Fail(where + ": \"rows\" must be texts");
            }
            const std::string text = rows[row].get<std::string>();
            for (std::size_t column = 0; column < text.size(); ++column) {
                // A blank leaves its cell untouched just as '.' does, so rows can be padded with
                // either.
                if (text[column] == '.' || text[column] == ' ') {
                    continue;
                }
                const std::string key(1, text[column]);
                if (!colors.contains(key)) {
                    Fail(where + ": no colour for '" + key + "'");
                }
                const int x = static_cast<int>(std::lround(at.x)) + static_cast<int>(column);
                const int y = static_cast<int>(std::lround(at.y)) + static_cast<int>(row);
                // Whole columns are mirrored here instead of centres, hence the extra 1: in a
                // subject 10 wide, column 2 goes to 10 - 1 - 2 = 7, in line with flip.
                canvas.Paint(canvas.margin + (mirrored ? canvas.subjectWidth - 1 - x : x), canvas.margin + y,
                             ColorOf(colors.at(key), where));
            }
        }
        return;
    }
    const Color32 color = ColorOf(Member(shape, "color", where), where);
    if (kind == "rect") {
        const Point from = PointOf(Member(shape, "from", where), where + " \"from\"");
        const Point to = PointOf(Member(shape, "to", where), where + " \"to\"");
        // The corners may come in either order. The 1 is added because the far corner names the
        // last cell included: from x 2 to x 4 the span is 2 up to 5, which holds the centres 2.5,
        // 3.5 and 4.5.
        const double x0 = std::min(from.x, to.x);
        const double x1 = std::max(from.x, to.x) + 1;
        const double y0 = std::min(from.y, to.y);
        const double y1 = std::max(from.y, to.y) + 1;
        canvas.Fill(
            [&](const Point& p) {
                const Point q = flip(p);
                return q.x >= x0 && q.x < x1 && q.y >= y0 && q.y < y1;
            },
            color);
    } else if (kind == "ellipse") {
        const Point at = PointOf(Member(shape, "at", where), where + " \"at\"");
        const Json& radius = Member(shape, "radius", where);
        // For a single number the 0 is only a filler; ry below then takes r.x, which makes a
        // circle.
        const Point r = radius.is_array() ? PointOf(radius, where + " \"radius\"")
                                          : Point{Number(radius, where + " \"radius\""), 0};
        const double rx = r.x;
        const double ry = radius.is_array() ? r.y : r.x;
        // Also keeps the divisions in the test below away from zero.
        if (rx <= 0 || ry <= 0) {
            Fail(where + ": an ellipse's radii must be above 0");
        }
        canvas.Fill(
            [&](const Point& p) {
                const Point q = flip(p);
                const double dx = (q.x - at.x) / rx;
                const double dy = (q.y - at.y) / ry;
                // The rim counts as inside. A circle of radius 1 at [1.5, 1.5] holds the middle
                // cell and its four direct neighbours, whose sum is exactly 1, but not the
                // corners, whose sum is 2.
                return dx * dx + dy * dy <= 1.0;
            },
            color);
    } else if (kind == "polygon") {
        const Json& list = Member(shape, "points", where);
        if (!list.is_array() || list.size() < 3) {
            Fail(where + ": a polygon needs three points or more");
        }
        std::vector<Point> points;
        for (const Json& point : list) {
            points.push_back(PointOf(point, where + " point"));
        }
        canvas.Fill([&](const Point& p) { return InsidePolygon(points, flip(p)); }, color);
    } else if (kind == "line") {
        const Point from = PointOf(Member(shape, "from", where), where + " \"from\"");
        const Point to = PointOf(Member(shape, "to", where), where + " \"to\"");
        const double width = shape.contains("width") ? Number(shape.at("width"), where + " \"width\"") : 1.0;
        if (width <= 0) {
            Fail(where + ": a line's width must be above 0");
        }
        // The width is split evenly about the segment. From [0.5, 0.5] to [4.5, 0.5] at width 1,
        // cells 0 to 4 of row 0 are painted; the centre of cell 5 is 1 away, more than 0.5.
        canvas.Fill([&](const Point& p) { return DistanceToSegment(flip(p), from, to) <= width / 2.0; }, color);
    } else {
        Fail(where + ": \"shape\" must be rect, ellipse, polygon, line or cells");
    }
}

Canvas Draw(const Json& description)
{
    if (!description.is_object()) {
        Fail("the description must be a JSON object");
    }
    Canvas canvas;
    const double width = Number(Member(description, "width", "the description"), "\"width\"");
    const double height = Number(Member(description, "height", "the description"), "\"height\"");
    // Checked while still doubles, so that the casts to int below are exact.
    if (width != std::floor(width) || height != std::floor(height) || width < 1 || height < 1 ||
        width > LevelFiles::MaxCellsPerSide || height > LevelFiles::MaxCellsPerSide) {
        Fail("\"width\" and \"height\" must be whole numbers from 1 to " + std::to_string(LevelFiles::MaxCellsPerSide));
    }
    double margin = 0;
    if (description.contains("margin")) {
        margin = Number(description.at("margin"), "\"margin\"");
        if (margin != std::floor(margin) || margin < 0 || margin > 100) {
            Fail("\"margin\" must be a whole number from 0 to 100");
        }
    }
    canvas.margin = static_cast<int>(margin);
    canvas.subjectWidth = static_cast<int>(width);
    // The margin counts on both sides: width 20 with margin 3 gives a canvas of 26, while
    // subjectWidth stays 20 so that mirroring ignores the margin.
    canvas.width = static_cast<int>(width) + 2 * canvas.margin;
    canvas.height = static_cast<int>(height) + 2 * canvas.margin;
    // A second check, because a width within the limit can pass it once the margin is added.
    if (canvas.width > LevelFiles::MaxCellsPerSide || canvas.height > LevelFiles::MaxCellsPerSide) {
        Fail("the picture with its margin is larger than " + std::to_string(LevelFiles::MaxCellsPerSide) +
             " cells per side");
    }
    // From here the order decides what is seen: background first, then the frame over it, then the
    // shapes, which may cover both.
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), Color32{});
    if (description.contains("background")) {
        const Color32 color = ColorOf(description.at("background"), "\"background\"");
        std::fill(canvas.pixels.begin(), canvas.pixels.end(), color);
    }
    if (description.contains("frame")) {
        const Color32 color = ColorOf(description.at("frame"), "\"frame\"");
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                // True only for the margin cells. With no margin the frame colour is still
                // checked, but nothing is painted.
                if (x < canvas.margin || y < canvas.margin || x >= canvas.width - canvas.margin ||
                    y >= canvas.height - canvas.margin) {
                    canvas.Paint(x, y, color);
                }
            }
        }
    }
    const Json& shapes = Member(description, "shapes", "the description");
    if (!shapes.is_array()) {
        Fail("\"shapes\" must be a list");
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        // Messages count shapes from 1.
        const std::string where = "shape " + std::to_string(i + 1);
        DrawShape(canvas, shapes[i], where, false);
        // DrawShape has already turned away anything but an object, which value() needs. A
        // "mirror" that is not a boolean throws a Json::exception, caught in RunDraw. The mirrored
        // copy is painted second and wins where the two overlap.
        if (shapes[i].value("mirror", false)) {
            DrawShape(canvas, shapes[i], where, true);
        }
    }
    return canvas;
}

} // namespace

int RunDraw(std::span<const std::string> args, CommandIo& io)
{
    int exit = ExitCode::Ok;
    const auto parsed = ParseCommandArgs(args, Options, Usage, io, exit);
    if (!parsed) {
        // Covers --help as well, where exit is Ok.
        return exit;
    }
    const auto path = OnePositional(*parsed, "draw", "picture FILE", Usage, io);
    if (!path) {
        return ExitCode::BadInput;
    }
    std::string error;
    const std::optional<std::string> text = InputFile::ReadAll(*path, 16u * 1024u * 1024u, "", io, error);
    if (!text) {
        io.Err << "antdesign: " << error << "\n";
        return ExitCode::BadInput;
    }
    const std::string name = InputFile::DisplayName(*path);
    Canvas canvas;
    // Parsing and drawing share one try block because the depth callback throws DrawError from
    // inside the parser.
    try {
        // A description nests a few levels; far deeper is no picture.
        const auto shallow = [](int depth, Json::parse_event_t, Json&) {
            // Checked while parsing, so a deeply nested text is given up before its tree is built.
            if (depth > 16) {
                Fail("the description is nested deeper than 16 levels");
            }
            return true;
        };
        canvas = Draw(Json::parse(*text, shallow));
    } catch (const Json::exception& e) {
        io.Err << "antdesign: " << name << ": not a picture description (" << e.what() << ")\n";
        return ExitCode::BadInput;
    } catch (const DrawError& e) {
        io.Err << "antdesign: " << name << ": " << e.message << "\n";
        return ExitCode::BadInput;
    }
    // Encoding is finished before the destination is touched, so a failure up to here leaves an
    // existing file as it was.
    const std::optional<std::string> png = PngFile::EncodeTopDown(canvas.width, canvas.height, canvas.pixels);
    if (!png) {
        io.Err << "antdesign: " << name << ": the picture could not be encoded\n";
        return ExitCode::Internal;
    }
    if (const auto out = parsed->Value("out")) {
        if (!LevelFiles::WriteFile(*out, *png, error)) {
            io.Err << "antdesign: " << error << "\n";
            return ExitCode::BadInput;
        }
        return ExitCode::Ok;
    }
    // Written by length, since PNG data contains zero bytes.
    io.Out.write(png->data(), static_cast<std::streamsize>(png->size()));
    return ExitCode::Ok;
}
