/*
 * Scripts the user's answers to the add-on's interactive input and records what the add-on asked
 * and drew. Tests queue answers in order. The API functions take one per prompt through next,
 * which logs the prompt, and pass it to feed, which runs the rubber-band callback. Each callback
 * call raises the frame counter, and draw tags lines and arcs with it.
 */
#include "Input.hpp"

#include "../Host.hpp"
#include "ProjectSide.hpp"
#include "UniString.hpp"

#include <cstring>

namespace host {

Input& Host::input() { return m_side->input; }

void Input::click(double x, double y, double z)
{
    Answer a;
    a.click = {x, y, z};
    m_answers.push_back(a);
}

void Input::moveAndClick(const std::vector<API_Coord>& cursor, double x, double y, double z)
{
    Answer a;
    a.click = {x, y, z};
    for (const auto& c : cursor)
        a.cursor.push_back({c.x, c.y, z});
    m_answers.push_back(a);
}

void Input::cancel()
{
    Answer a;
    a.kind = Answer::Cancel;
    m_answers.push_back(a);
}

void Input::polygon(const std::vector<API_Coord>& points)
{
    Answer a;
    a.kind = Answer::Polygon;
    a.polygon = points;
    m_answers.push_back(a);
}

void Input::clear()
{
    m_answers.clear();
    m_prompts.clear();
    m_lines.clear();
    m_arcs.clear();
    m_frame = 0;
}

// While the frame is 0 (no callback run yet, or after clear) nothing is returned, because lines
// drawn outside a callback are also tagged 0.
std::vector<API_RubberLineType> Input::lastFrameLines() const
{
    std::vector<API_RubberLineType> out;
    for (const auto& l : m_lines)
        if (l.frame == m_frame && m_frame > 0)
            out.push_back(l.line);
    return out;
}

Input::Answer Input::next(const char* prompt)
{
    std::string text;
    if (prompt != nullptr) {
        // At most API_InputPromptLen bytes are read, then converted from the default character set
        // to UTF-8.
        std::size_t n = strnlen(prompt, API_InputPromptLen);
        text = GS::UniString(std::string(prompt, n), CC_Default).ToCStr(CC_UTF8).Get();
    }
    m_prompts.push_back(text);
    if (m_answers.empty()) {
        Answer a;
        a.kind = Answer::Cancel;
        return a;
    }
    Answer a = m_answers.front();
    m_answers.pop_front();
    return a;
}

void Input::feed(const Answer& answer, RubberLineInfoProc* rubber)
{
    if (rubber == nullptr)
        return;
    // With no cursor path the callback runs once at the click, e.g. click(1, 2) gives one call at
    // (1, 2, 0).
    std::vector<API_Coord3D> positions = answer.cursor;
    if (positions.empty())
        positions.push_back(answer.click);
    for (const auto& p : positions) {
        API_RubberLineInfo info{};
        info.actCoord = p;
        ++m_frame;
        // Set only around the call, so draw() tags just the lines drawn inside it with this frame.
        m_inCallback = true;
        rubber(&info);
        m_inCallback = false;
    }
}

} // namespace host
