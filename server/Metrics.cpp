/*
 * Keeps the server's metrics in one Prometheus registry and renders them as text. Served records
 * each answered request as it happens, in its endpoint's histogram and its counter for the status.
 * Text instead copies in readings the caller took at the scrape, then serializes the registry.
 * Requests and scrapes may come from several threads: each endpoint has its own mutex for its list
 * of counters, and another guards the readings.
 */
#include "server/Metrics.h"

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/histogram.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <map>
#include <mutex>

namespace shrine_server {

namespace {

// From a cached read (well under a millisecond) to a write waiting for its commit under
// load, and the deadlines beyond.
const prometheus::Histogram::BucketBoundaries kLatencyBuckets = {
    0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 10};

}  // namespace

struct Metrics::Impl {
    explicit Impl(const std::vector<std::string>& endpoints)
        : requests(prometheus::BuildCounter()
                       .Name("shrine_requests_total")
                       .Help("Requests answered, by endpoint and HTTP status")
                       .Register(registry)),
          latency(prometheus::BuildHistogram()
                      .Name("shrine_request_duration_seconds")
                      .Help("Time from a request read whole to its reply, by endpoint")
                      .Register(registry)),
          gauges(prometheus::BuildGauge()
                     .Name("shrine_state")
                     .Help("Writes queued for the database's writers, read connections idle "
                           "and in use, open client connections")
                     .Register(registry)),
          reloads(prometheus::BuildCounter()
                      .Name("shrine_cache_reloads_total")
                      .Help("Loads of the cached state and ranking after a change")
                      .Register(registry)),
          roundTrips(prometheus::BuildCounter()
                         .Name("shrine_database_round_trips_total")
                         .Help("Waits for the database server's reply")
                         .Register(registry)
                         .Add({})),
          queuedWrites(gauges.Add({{"what", "queued_writes"}})),
          idleReaders(gauges.Add({{"what", "idle_read_connections"}})),
          busyReaders(gauges.Add({{"what", "busy_read_connections"}})),
          openConnections(gauges.Add({{"what", "open_connections"}})),
          stateReloads(reloads.Add({{"cache", "state"}})),
          rankingReloads(reloads.Add({{"cache", "ranking"}})) {
        std::vector<std::string> all = endpoints;
        // These two always exist, so the fallback in Served cannot miss.
        all.insert(all.end(), {"other", "refused"});
        for (const std::string& endpoint : all) {
            auto counted = std::make_unique<Endpoint>();
            counted->latency = &latency.Add({{"endpoint", endpoint}}, kLatencyBuckets);
            known.emplace(endpoint, std::move(counted));
        }
    }

    // One endpoint's series; its counters per status are made on first use.
    struct Endpoint {
        prometheus::Histogram* latency = nullptr;
        // Guards byStatus alone; the histogram pointer is set in the constructor and then only
        // read.
        std::mutex mutex;
        std::vector<std::pair<int, prometheus::Counter*>> byStatus;
    };

    // Must stay declared before the references below: members are initialised in declaration
    // order, and each family comes from registering in this registry, which also keeps the metrics
    // they refer to alive.
    prometheus::Registry registry;
    prometheus::Family<prometheus::Counter>& requests;
    prometheus::Family<prometheus::Histogram>& latency;
    prometheus::Family<prometheus::Gauge>& gauges;
    prometheus::Family<prometheus::Counter>& reloads;
    prometheus::Counter& roundTrips;
    prometheus::Gauge& queuedWrites;
    prometheus::Gauge& idleReaders;
    prometheus::Gauge& busyReaders;
    prometheus::Gauge& openConnections;
    prometheus::Counter& stateReloads;
    prometheus::Counter& rankingReloads;
    // Made once: the families' own lookups build labels and a new metric on every call.
    std::map<std::string, std::unique_ptr<Endpoint>, std::less<>> known;
    // Held while Text brings the gauges and counters up to date.
    std::mutex readingsMutex;
};

Metrics::Metrics(const std::vector<std::string>& endpoints)
    : impl_(std::make_unique<Impl>(endpoints)) {}

Metrics::~Metrics() = default;

// Finds the endpoint's series, observes the duration, then finds or makes the counter for the
// status. The first 404 of an endpoint adds a counter to the family; later ones find its pointer
// in the list.
void Metrics::Served(std::string_view endpoint, int status, double seconds) {
    auto found = impl_->known.find(endpoint);
    if (found == impl_->known.end()) {
        found = impl_->known.find("other");
    }
    Impl::Endpoint& counted = *found->second;
    counted.latency->Observe(seconds);
    prometheus::Counter* requests = nullptr;
    {
        std::lock_guard lock(counted.mutex);
        // A plain scan is enough, as an endpoint answers with few different statuses.
        for (const auto& [known, counter] : counted.byStatus) {
            if (known == status) {
                requests = counter;
            }
        }
        if (!requests) {
            // Labelled with the map's key rather than the path passed in, so an unknown path is
            // counted as "other" here too.
            requests = &impl_->requests.Add(
                {{"endpoint", found->first}, {"status", std::to_string(status)}});
            counted.byStatus.emplace_back(status, requests);
        }
    }
    // Needs no lock: the counter is itself thread-safe, and its address stays valid while the
    // registry holds it.
    requests->Increment();
}

std::string Metrics::Text(const MetricsReadings& readings) {
    Impl& impl = *impl_;
    {
        std::lock_guard lock(impl.readingsMutex);
        impl.queuedWrites.Set(static_cast<double>(readings.queuedWrites));
        impl.idleReaders.Set(static_cast<double>(readings.idleReaders));
        impl.busyReaders.Set(static_cast<double>(readings.busyReaders));
        impl.openConnections.Set(static_cast<double>(readings.openConnections));
        // The caches count their own loads; the counters catch up at each scrape.
        impl.stateReloads.Increment(static_cast<double>(readings.stateReloads) -
                                    impl.stateReloads.Value());
        impl.rankingReloads.Increment(static_cast<double>(readings.rankingReloads) -
                                      impl.rankingReloads.Value());
        impl.roundTrips.Increment(static_cast<double>(readings.databaseRoundTrips) -
                                  impl.roundTrips.Value());
    }
    return prometheus::TextSerializer().Serialize(impl.registry.Collect());
}

}  // namespace shrine_server
