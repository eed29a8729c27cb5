#!/usr/bin/env python3
"""The frames against the bare pixel traffic, and the window's share against the frame.

Usage: tools/bench_ratios.py [BENCH_BINARY] [REPETITIONS]   (default build/hoverlance_bench, 15)

Runs the frame, camp-view, snow, bare-traffic and window benchmarks once, their repetitions
interleaved at random, so that a busy or shared machine slows each of them alike, and prints
each one's least time (the one least disturbed by the machine) and median, then the ratios
from the least times.
"""
import json
import statistics
import subprocess
import sys


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/hoverlance_bench"
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    result = subprocess.run(
        [binary, "--benchmark_filter=Frame(Ega|Cga)$|CampView|Snow(Ega|Cga)$|BareTraffic|WindowPicture|"
                 "WindowTurningOverCamp|WindowBusyFlight",
         f"--benchmark_repetitions={repetitions}", "--benchmark_enable_random_interleaving=true",
         "--benchmark_format=json"],
        check=True, capture_output=True, text=True)
    times = {}
    for bench in json.loads(result.stdout)["benchmarks"]:
        if bench.get("run_type") == "iteration":
            times.setdefault(bench["run_name"], []).append(bench["real_time"])
    least = {name: min(values) for name, values in times.items()}
    for name in sorted(times):
        print(f"{name:28s} least {least[name]:8.0f} ns   median {statistics.median(times[name]):8.0f} ns")
    for adapter, arg in (("EGA", 1), ("CGA", 0)):
        suffix = adapter.capitalize()
        bare = least[f"BM_BareTraffic/{arg}"]
        frame = least[f"BM_Frame{suffix}"]
        camp = least[f"BM_CampView{suffix}"]
        snow = least[f"BM_Snow{suffix}"]
        print(f"{adapter}: typical frame / bare traffic {frame / bare:.1f} x, "
              f"camp / bare traffic {camp / bare:.1f} x, "
              f"snow / bare traffic {snow / bare:.1f} x, snow / camp {snow / camp:.2f} x, "
              f"a new window picture / typical frame {least[f'BM_WindowPicture/{arg}'] / frame:.2f} x, "
              f"a flight picture / typical frame "
              f"{least[f'BM_WindowBusyFlight/{arg}'] / frame:.2f} x")


if __name__ == "__main__":
    main()
