// SPDX-License-Identifier: MIT
#include "app/display_check.h"

#include <algorithm>
#include <memory>

#include "app/child_probe.h"
#include "app/display_probes.h"

namespace {

using Kind = PlatformCandidate::Kind;
using Result = ChildProbe::Result;

std::unique_ptr<ChildProbe> StartProbe(const PlatformCandidate& candidate)
{
    if (candidate.target.empty() || candidate.kind == Kind::Other)
        return nullptr;
    return std::make_unique<ChildProbe>(
        candidate.kind == Kind::X11 ? XDisplayOpens : WaylandCompositorAnswers, candidate.target);
}

void Add(std::vector<MissingPiece>& missing, MissingPiece piece)
{
    if (std::find(missing.begin(), missing.end(), piece) == missing.end())
        missing.push_back(piece);
}

enum class Verdict { Opens, TryNext, Stuck };

// What Qt makes of a platform whose server gave `answer`; what is missing goes into `missing`.
Verdict Weigh(Kind kind, Result answer, std::vector<MissingPiece>& missing)
{
    // Without its plugin Qt does not connect and goes on to the next platform.
    const bool plugin = kind == Kind::X11 || QtHasWaylandPlatform();
    if (answer == Result::Yes && plugin)
        return Verdict::Opens;
    if (answer != Result::Yes)
        Add(missing, kind == Kind::X11 ? MissingPiece::XDisplay : MissingPiece::WaylandCompositor);
    if (!plugin)
        Add(missing, MissingPiece::WaylandPlugin);
    // Qt would wait for ever on a server that does not answer.
    return plugin && answer == Result::NoAnswer ? Verdict::Stuck : Verdict::TryNext;
}

const char* PieceText(MissingPiece piece)
{
    switch (piece) {
    case MissingPiece::WaylandCompositor:
        return "нет композитора Wayland (WAYLAND_DISPLAY не задан или недоступен)";
    case MissingPiece::WaylandPlugin:
        return "у Qt нет модуля платформы Wayland (пакет qt6-wayland)";
    case MissingPiece::XDisplay: return "нет дисплея X11 (DISPLAY не задан или недоступен)";
    }
    return "";
}

}  // namespace

std::vector<MissingPiece> MissingDisplayPieces(int argc, char** argv, EnvironmentLookup environment)
{
    const std::vector<PlatformCandidate> candidates = PlatformsQtTries(argc, argv, environment);
    std::vector<std::unique_ptr<ChildProbe>> probes;
    for (const PlatformCandidate& candidate : candidates)
        probes.push_back(StartProbe(candidate));
    const auto deadline = std::chrono::steady_clock::now() + DisplayAnswerLimit;

    std::vector<MissingPiece> missing;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].kind == Kind::Other)
            return {};
        const Result answer = probes[i] ? probes[i]->Await(deadline) : Result::No;
        const Verdict verdict = Weigh(candidates[i].kind, answer, missing);
        if (verdict == Verdict::Opens)
            return {};
        if (verdict == Verdict::Stuck)
            break;
    }
    return missing;
}

std::string NoDisplayMessage(const std::vector<MissingPiece>& missing)
{
    std::string line = "Не удается открыть окно программы: ";
    for (std::size_t i = 0; i < missing.size(); ++i)
        line += (i ? "; " : "") + std::string(PieceText(missing[i]));
    return line + ".";
}
