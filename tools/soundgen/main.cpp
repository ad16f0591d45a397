// Generates the game's music, effects and voices into OUTDIR/{BGM,SE,CV}.
// Usage: shrine-soundgen OUTDIR

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "SoundContent.h"
#include "WavFile.h"

namespace {

// The path comes from folder and name, while make defers the synthesis so that it runs on a worker
// thread.
struct Job {
    std::string folder;
    std::string name;
    std::function<soundgen::Channels()> make;
};

std::vector<Job> AllSounds() {
    using namespace soundgen;
    // Wraps a generator of one Buffer as a one-channel clip. Nobara is listed without it because
    // its result must already convert to Channels.
    auto mono = [](Buffer (*make)()) { return [make] { return Channels{make()}; }; };
    std::vector<Job> jobs = {
        {"BGM", "nobara", Nobara},
        {"SE", "hyoushigi1", mono(Hyoushigi)},
        {"SE", "coin04", mono(CoinChime)},
        {"SE", "kick1", mono(Kick)},
        {"SE", "jump1", mono(Jump)},
        {"SE", "kuji_shake", mono(KujiShake)},
        {"SE", "kuji_stick", mono(KujiStick)},
        {"SE", "kuji_celebration", mono(Celebration)},
        {"SE", "musubi", mono(Musubi)},
        {"CV", "n27", mono(Greeting)},
        {"CV", "hajimete", mono(FirstGreeting)},
        {"CV", "yorokobi", mono(Delight)},
    };
    // Each lambda copies n, since it runs long after the loop has ended.
    for (int n = 1; n <= 46; ++n) {
        // n27 is the greeting, made above.
        if (n != 27)
            jobs.push_back(
                {"CV", "n" + std::to_string(n), [n] { return Channels{MaidenLine(n)}; }});
    }
    for (int id = 1; id <= 70; ++id) {
        jobs.push_back({"CV", std::to_string(id), [id] { return Channels{FortuneVoice(id)}; }});
    }
    return jobs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    try {
        for (const char* folder : {"BGM", "SE", "CV"})
            std::filesystem::create_directories(root / folder);
        const std::vector<Job> jobs = AllSounds();
        // Every clip is independent and deterministic, so they are made in parallel.
        std::vector<std::exception_ptr> errors(jobs.size());
        std::vector<std::thread> workers;
        // hardware_concurrency may return 0; without the floor of 1 no worker would start and
        // nothing would be written.
        const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned w = 0; w < threads; ++w) {
            // w is copied because the loop goes on changing it while the worker runs.
            workers.emplace_back([&, w] {
                // Striding gives each job to exactly one worker, so errors needs no lock: with 4
                // threads, worker 1 takes jobs 1, 5, 9 and so on.
                for (std::size_t j = w; j < jobs.size(); j += threads) {
                    try {
                        soundgen::WriteWav(root / jobs[j].folder / (jobs[j].name + ".wav"),
                                           jobs[j].make());
                    } catch (...) {
                        // An exception leaving a thread would end the process; stored here, it
                        // lets the worker carry on with its next clip.
                        errors[j] = std::current_exception();
                    }
                }
            });
        }
        // Joining comes first, as the workers write to errors until they finish.
        for (auto& worker : workers)
            worker.join();
        // Only the first failure in job order is reported, whichever happened first in time.
        for (const auto& error : errors) {
            if (error)
                std::rethrow_exception(error);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "shrine-soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
