// Round trip of a form POST to a loopback HTTPS peer on one kept-alive connection:
// the game's client (RESTClient over the multi transport, reply mapped) next to a
// bare libcurl easy handle doing the same requests. The endpoint is a read, which may
// reuse a connection (a keyless write gets one of its own). Reports median and p99 per
// request.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <vector>

#include "api/Contract/Home.h"
#include "api/RESTClient.h"
#include "bench/support/Iterations.h"
#include "tests/support/TestHttpsServer.h"

namespace {

using Clock = std::chrono::steady_clock;

const FormData kForm = {
    {"loginToken", "0123456789abcdef0123456789abcdef"}, {"userId", "100234"}, {"version", "1.0.0"}};
constexpr const char* kReply =
    R"({"code":0,"args":{"sessionToken":"fedcba9876543210","dailyFortuneRemaining":1,)"
    R"("currentUt":1700000000,"version":"0.0.0","mainteFlg":false,"ticket":3}})";

// The peer starts on first use and is shared by every benchmark in the process, so its request log
// keeps growing from one run to the next.
shrine::test::TestHttpsServer& Peer() {
    static shrine::test::TestHttpsServer peer;
    // The static's initializer runs the lambda once, so the reply is set before the first caller
    // gets the reference and is not set again.
    static bool scripted = [] {
        peer.SetDefaultReply({.body = kReply});
        return true;
    }();
    (void)scripted;
    return peer;
}

// Sorts `micros` in place and indexes into it, so callers must pass at least one sample. With 1000
// samples the median is element 500 and the 99th percentile element 990.
void Report(benchmark::State& state, std::vector<double>& micros, size_t firstRequest) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    // Each open connection has its own client port, so the number of distinct ports from
    // `firstRequest` on tells how many connections the run used; 1 means it was kept alive
    // throughout.
    std::set<int> ports;
    auto requests = Peer().Requests();
    for (size_t i = firstRequest; i < requests.size(); ++i)
        ports.insert(requests[i].remotePort);
    state.counters["connections"] = static_cast<double>(ports.size());
}

void BM_RESTClientFormPost(benchmark::State& state) {
    engine::HttpClient http;
    http.SetCaBundle(Peer().CaFile());
    RESTClient client(Peer().BaseUrl() + "api/", http);
    // Marks where this run begins in the shared log, so that earlier runs' ports are not counted.
    const size_t firstRequest = Peer().Requests().size();
    std::vector<double> micros;
    for (auto _ : state) {
        auto start = Clock::now();
        auto call = client.Post<Contract::Home>("login/home", kForm);
        if (!http.Wait(call) || call.IsFaulted()) {
            state.SkipWithError("request failed");
            break;
        }
        // Keeps the read of the mapped reply from being optimized away, inside the timed span.
        benchmark::DoNotOptimize(call.Result().args.currentUt);
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    if (!micros.empty())
        Report(state, micros, firstRequest);
}

// libcurl's write callback: it must return the full byte count, or the transfer fails with a write
// error. Only the reply's length is kept, as spaces.
size_t Discard(char*, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(size * count, ' ');
    return size * count;
}

void BM_BareCurlEasyFormPost(benchmark::State& state) {
    const std::string url = Peer().BaseUrl() + "api/login/home";
    // Encoded once, outside the timed span. libcurl does not copy POSTFIELDS, so this string must
    // outlive every request.
    const std::string body = EncodeForm(kForm);
    CURL* easy = curl_easy_init();
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    // An empty value stops libcurl from sending an Expect header and waiting for the peer's
    // go-ahead before the body.
    headers = curl_slist_append(headers, "Expect:");
    std::string reply;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, Peer().CaFile().c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, 10000L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
    const size_t firstRequest = Peer().Requests().size();
    std::vector<double> micros;
    for (auto _ : state) {
        reply.clear();
        auto start = Clock::now();
        // Reusing one handle lets libcurl keep the connection open, so later samples need no new
        // TLS handshake.
        if (curl_easy_perform(easy) != CURLE_OK) {
            state.SkipWithError("request failed");
            break;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // The handle refers to this list without copying it, so it is freed only after the last
    // request.
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
    if (!micros.empty())
        Report(state, micros, firstRequest);
}

// The two benchmarks are registered alternately, twice each, so drift during the process shows up
// as a difference between runs of the same one.
BENCHMARK(BM_RESTClientFormPost)
    ->Iterations(bench::FixedIterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCurlEasyFormPost)
    ->Iterations(bench::FixedIterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RESTClientFormPost)
    ->Iterations(bench::FixedIterations(1000))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareCurlEasyFormPost)
    ->Iterations(bench::FixedIterations(1000))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
