#pragma once
// The user's answers to the add-on's interactive input (APIInput.h), given
// by tests and the main job before the add-on asks, and what the add-on
// asked and drew meanwhile.

#include "APIInput.h"

#include <deque>
#include <string>
#include <vector>

namespace host {

class Input {
public:
    // One answer: a click at `click` after the cursor passed `cursor` (each
    // position is handed to a rubber-band callback in turn), or a cancel.
    // A polygon answer hands its points back as they stand.
    struct Answer {
        enum Kind { Click, Cancel, Polygon } kind = Click;
        API_Coord3D click{};
        std::vector<API_Coord3D> cursor;
        std::vector<API_Coord> polygon;
    };

    // A rubber line or arc drawn by a callback, with the callback call that
    // drew it (counted from 1 over the input's life; 0 outside a callback).
    struct RubberLine {
        API_RubberLineType line;
        int frame;
    };
    struct RubberArc {
        API_RubberArcType arc;
        int frame;
    };

    // --- Script ---------------------------------------------------------
    void click(double x, double y, double z = 0.0);
    // The cursor passes the positions (the callback sees each), then the
    // user clicks at (x, y).
    void moveAndClick(const std::vector<API_Coord>& cursor, double x, double y, double z = 0.0);
    void cancel();
    // The next polygon input returns exactly these points (entry 1 on).
    void polygon(const std::vector<API_Coord>& points);
    // Answers not used yet; cleared with clear().
    std::size_t pending() const { return m_answers.size(); }
    void clear();

    // --- Record ---------------------------------------------------------
    // Every prompt asked, in UTF-8.
    const std::vector<std::string>& prompts() const { return m_prompts; }
    const std::vector<RubberLine>& rubberLines() const { return m_lines; }
    const std::vector<RubberArc>& rubberArcs() const { return m_arcs; }
    // The lines of the last callback call only.
    std::vector<API_RubberLineType> lastFrameLines() const;
    int callbackCalls() const { return m_frame; }

    // --- Used by the API functions ----------------------------------------
    // The next answer; a cancel when none is left (the user walks away).
    Answer next(const char* prompt);
    // Runs the callback over the answer's cursor positions, or once at the
    // click when it has none.
    void feed(const Answer& answer, RubberLineInfoProc* rubber);
    void draw(const API_RubberLineType& line) { m_lines.push_back({line, m_inCallback ? m_frame : 0}); }
    void draw(const API_RubberArcType& arc) { m_arcs.push_back({arc, m_inCallback ? m_frame : 0}); }

private:
    std::deque<Answer> m_answers;
    std::vector<std::string> m_prompts;
    std::vector<RubberLine> m_lines;
    std::vector<RubberArc> m_arcs;
    int m_frame = 0;
    bool m_inCallback = false;
};

} // namespace host
