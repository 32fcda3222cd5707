#!/usr/bin/env python3
"""Prints one table from the JSON of every benchmark program: each figure as measured, its target, and whether it is met."""
import json
import math
import sys

rows = []  # (figure, measured, target, met)


def add(figure, measured, target="", met=None):
    rows.append((figure, measured, target, "" if met is None else ("yes" if met else "NO")))


def runs(data, name):
    return [b for b in data.get("benchmarks", []) if b["name"].startswith(name + "/") or b["name"] == name]


def arg(b):
    return int(b["name"].split("/")[1])


def game(data):
    replays = runs(data, "BM_LevelReplay")
    if replays:
        heavy = max(replays, key=lambda b: (b["bodies"] + b["joints"], b["objects"], b["game_p99_us"]))
        level = "level%02d" % arg(heavy)
        world = "%d bodies, %d joints, %d collision objects" % (heavy["bodies"], heavy["joints"], heavy["objects"])
        # Ratios are taken frame by frame (the frame's CPU over the raw copy's steps from the same state), then
        # their median and p99, over the frames that step.
        add("runtime overhead, median of per-frame ratio (%s: %s)" % (level, world),
            "%.2fx (frame %.1f us, raw Bullet %.1f us, own work %.1f us, medians)" % (
                heavy["ratio_median"], heavy["game_median_us"], heavy["raw_median_us"], heavy["own_median_us"]),
            "<= 1.10x", heavy["ratio_median"] <= 1.10)
        add("runtime overhead, p99 of per-frame ratio (%s)" % level, "%.2fx" % heavy["ratio_p99"], "<= 1.25x",
            heavy["ratio_p99"] <= 1.25)
        for key in sorted(k for k in heavy if k.startswith("phase_")):
            share = heavy[key]
            phase = key[len("phase_"):]
            if phase == "physics":
                add("share of frame: %s (%s)" % (phase, level), "%.1f%%" % share, "printed")
            else:
                add("share of frame: %s (%s)" % (phase, level), "%.1f%%" % share, "<= 15%", share <= 15)
        for b in replays:
            add("whole level level%02d: total CPU vs raw Bullet" % arg(b),
                "%.2fx (%.0f game s/s vs %.0f); Bullet's step in the game vs the copy: %.2fx total, per frame %.2fx median, %.2fx p99" % (
                    b["total_ratio"], b["game_speed"], b["raw_speed"], b["step_total_ratio"], b["step_ratio_median"],
                    b["step_ratio_p99"]),
                "<= 1.15x", b["total_ratio"] <= 1.15)
        for b in replays:
            add("worst frame level%02d" % arg(b), "%.2f ms" % b["worst_frame_ms"], "<= 8 ms", b["worst_frame_ms"] <= 8)
    for b in runs(data, "BM_SceneLoad"):
        add("scene load level%02d (%d objects)" % (arg(b), b["objects"]), "%.1f ms" % b["load_ms"], "<= 50 ms", b["load_ms"] <= 50)
    for b in runs(data, "BM_SoundSet"):
        add("sound set, made once on the first scene with sounds", "%.0f ms" % (b["real_time"]), "")
    bots = runs(data, "BM_BotsOverGround")
    if bots:
        pts = [(b["bots"], b["us_per_step"]) for b in bots]
        for n, us in pts:
            add("bots over open ground: %d" % n, "%.0f us per step" % us, "")
        xs = [math.log(n) for n, _ in pts]
        ys = [math.log(us) for _, us in pts]
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        steep = max((ys[i + 1] - ys[i]) / (xs[i + 1] - xs[i]) for i in range(len(xs) - 1))
        add("bots scaling exponent (fit over 1..64)", "N^%.2f (steepest step N^%.2f)" % (slope, steep), "<= N^1.15", slope <= 1.15)


def memory(data):
    for b in runs(data, "BM_PeakResidentPlay"):
        add("peak resident, headless play of %d levels" % b["levels"], "%.1f MB" % b["peak_rss_mb"], "<= 96 MB", b["peak_rss_mb"] <= 96)
    for b in runs(data, "BM_BytesPerObject"):
        add("heap per scene object level%02d (%d objects, %d components)" % (arg(b), b["objects"], b["components"]),
            "%.0f B" % b["bytes_per_object"], "<= 512 B", b["bytes_per_object"] <= 512)


def window(data):
    """Drawn frames in a window: per level and picture size, wall time and CPU over all threads, beside a clear-only frame."""
    for b in runs(data, "BM_ClearOnly") + runs(data, "BM_DrawnReplay"):
        if b.get("error_occurred"):
            add(b["name"], "failed: %s" % b.get("error_message", ""), "")
            continue
        threads = int(b["gl_threads"])
        where = "%dx%d, %s GL threads%s" % (b["width"], b["height"], threads if threads else "all",
                                           ", offscreen" if b.get("offscreen") else "")
        what = "clear-only frame" if b["name"].startswith("BM_ClearOnly") else "drawn frame level%02d" % arg(b)
        measured = "wall %.1f ms median, %.1f ms p99, %.0f fps; CPU %.1f ms a frame (all threads)" % (
            b["wall_median_ms"], b["wall_p99_ms"], b["fps"], b["cpu_mean_ms"])
        if what.startswith("drawn") and b["width"] == 540 and b["height"] == 960:
            fast = threads != 2 or b["fps"] >= 58
            add("%s (%s)" % (what, where), measured, ">= 58 fps with 2 GL threads, <= 30 ms CPU",
                fast and b["cpu_mean_ms"] <= 30)
        else:
            add("%s (%s)" % (what, where), measured, "printed")


def other(program, data):
    for b in data.get("benchmarks", []):
        add("%s %s" % (program, b["name"]), "%.3g %s" % (b["cpu_time"], b["time_unit"]), "")


def main():
    for path in sys.argv[1:]:
        program = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            add(program, "no results (%s)" % e, "")
            continue
        if program.endswith("game_bench"):
            game(data)
        elif program.endswith("memory_bench"):
            memory(data)
        elif program.startswith("window_bench"):
            window(data)
        else:
            other(program, data)
    widths = [max(len(r[i]) for r in rows + [("figure", "measured", "target", "met")]) for i in range(4)]
    line = lambda r: " | ".join(c.ljust(w) for c, w in zip(r, widths))
    print(line(("figure", "measured", "target", "met")))
    print("-+-".join("-" * w for w in widths))
    for r in rows:
        print(line(r))


if __name__ == "__main__":
    main()
