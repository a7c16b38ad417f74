// Network questions with their nodes, values, counts and limits written in
// prose: each is read into the inputs shown by the role of what it states.
// A node set, a limit or an enumeration that cannot be read whole is never
// read in part, and stated values the capability does not use are said.
#include <string>
#include <string_view>

#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::outcome_of;

TEST(NetworkQuestions, ReadByRole) {
    const geo_test::ReadingCase cases[] = {
        // a lone node is the facility; a limit written as "6-minute" and again as "6 min" in the links' unit
        {"Ambulance base at junction 3, 6-minute response target. Links in minutes: 0-1 2, 1-2 3.5, 2-3 1, 3-4 4, "
         "1-4 2.5. Which nodes are reachable within 6 min of the base?",
         "geo_service_area", R"({"edges":"0-1 2; 1-2 3.5; 2-3 1; 3-4 4; 1-4 2.5","source":3.0,"cutoff":6.0})"},
        // an enumeration of every node states no value
        {"Shimbel index of the network of four hamlets numbered 0 to 3 with links 0-1 (2 km), 1-2 (3 km), 2-3 (4 km) "
         "and 0-3 (6 km).",
         "geo_shimbel_index", R"({"edges":"0-1 2; 1-2 3; 2-3 4; 0-3 6"})"},
        {"Given three villages 0, 1 and 2 joined by roads 0-1 (4 km), 1-2 (6 km) and 0-2 (9 km), with 100, 250 and 80 "
         "jobs respectively, what is the Hansen accessibility with power impedance and beta 1.2?",
         "geo_gravity_accessibility",
         R"({"edges":"0-1 4; 1-2 6; 0-2 9","opportunities":[100.0,250.0,80.0],"beta":1.2,"impedance":"power"})"},
        // nodes with a value each in parentheses: the sites and their capacities
        {"2SFCA with a 6 min catchment. Network in minutes: 0-1 3, 1-2 4, 2-3 2, 0-3 7. Population at nodes 0-3: 500, "
         "900, 400, 700. Clinics at node 1 (capacity 4) and node 3 (capacity 2).",
         "geo_two_step_floating_catchment",
         R"({"edges":"0-1 3; 1-2 4; 2-3 2; 0-3 7","population":[500.0,900.0,400.0,700.0],"supply_nodes":[1.0,3.0],)"
         R"("capacity":[4.0,2.0],"threshold":6.0})"},
        // the origin named alone beside the stores and their floor areas
        {"We start from the hotel (node 1). Shops: node 0 (800 m\u00b2), node 3 (1,500 m\u00b2). Roads: 0\u20131 2 km, "
         "1\u20132 1 km, 2\u20133 1.5 km. Huff model with alpha 1 and beta 2: probability of each shop?",
         "geo_huff_model",
         R"({"edges":"0-1 2; 1-2 1; 2-3 1.5","origin":1.0,"stores":[0.0,3.0],"attractiveness":[800.0,1500.0],)"
         R"("alpha":1.0,"beta":2.0})"},
        // a count in words, every node a candidate, a limit in the roads' unit
        {"Maximal covering with three sirens; any node can host one, and a siren covers everything within 1.5 km along "
         "the roads. Roads (km): 0-1 1.2, 1-2 1.0, 2-3 1.5, 3-4 0.8. Residents per node 0-4: 400, 650, 300, 500, 250. "
         "Covered residents?",
         "geo_maximal_covering_location",
         R"({"edges":"0-1 1.2; 1-2 1.0; 2-3 1.5; 3-4 0.8","demand":[400.0,650.0,300.0,500.0,250.0],)"
         R"("candidates":[0.0,1.0,2.0,3.0,4.0],"p":3,"coverage":1.5})"},
        {"Open two depots among candidate junctions 1, 3 and 4 to minimise the demand-weighted distance. Links: 0-1 5, "
         "1-2 4, 2-3 6, 3-4 3, 0-4 8. Demand at nodes 0-4: 30, 20, 50, 10, 40.",
         "geo_p_median",
         R"({"edges":"0-1 5; 1-2 4; 2-3 6; 3-4 3; 0-4 8","demand":[30.0,20.0,50.0,10.0,40.0],"candidates":[1.0,3.0,4.0],)"
         R"("p":2})"},
        {"p-median: choose 2 of the candidate sites 0, 2 and 3. Links: 0-1 5, 1-2 4, 2-3 6, 0-3 8. Demand at nodes "
         "0-3: 30, 20, 50, 10.",
         "geo_p_median",
         R"({"edges":"0-1 5; 1-2 4; 2-3 6; 0-3 8","demand":[30.0,20.0,50.0,10.0],"candidates":[0.0,2.0,3.0],"p":2})"},
        // a limit with a unit in the unit of the lengths or travel times
        {"Service area from node 0, cutoff 4 km, edges 0-1 1500, 1-2 2000, 2-3 3000 (lengths in m). Which nodes are "
         "reachable?",
         "geo_service_area", R"({"edges":"0-1 1500; 1-2 2000; 2-3 3000","source":0.0,"cutoff":4000.0})"},
        {"Which nodes can an ambulance at node 2 reach within 1 hour? Links 0-1 25, 1-2 30, 2-3 40, 3-4 15 (travel "
         "times in minutes).",
         "geo_service_area", R"({"edges":"0-1 25; 1-2 30; 2-3 40; 3-4 15","source":2.0,"cutoff":60.0})"},
        {"Service area of node 1 within 2400 s. Links in minutes: 0-1 10, 1-2 25, 2-3 20.",
         "geo_service_area", R"({"edges":"0-1 10; 1-2 25; 2-3 20","source":1.0,"cutoff":40.0})"},
        // the lengths' unit in brackets alone after the last edge
        {"Service area from node 0, cutoff = 3 km, edges 0-1 2000, 1-2 1500, 2-3 1000 (metres).",
         "geo_service_area", R"({"edges":"0-1 2000; 1-2 1500; 2-3 1000","source":0.0,"cutoff":3000.0})"},
        {"Nodes reachable within 0.5 hours of node 2? Links 0-1 10, 1-2 15, 2-3 20, 3-0 5 (minutes).",
         "geo_service_area", R"({"edges":"0-1 10; 1-2 15; 2-3 20; 3-0 5","source":2.0,"cutoff":30.0})"},
        // a limit's own unit just before the edges' colon is no heading of theirs
        {"Maximal covering with 2 sirens; any node can host one, and a siren covers everything within 5 km on these "
         "roads: 0-1 1200, 1-2 4000, 2-3 6500 (lengths in m). Residents per node 0-3: 40, 60, 30, 50.",
         "geo_maximal_covering_location",
         R"({"edges":"0-1 1200; 1-2 4000; 2-3 6500","demand":[40.0,60.0,30.0,50.0],"candidates":[0.0,1.0,2.0,3.0],)"
         R"("p":2,"coverage":5000.0})"},
        {"Maximal covering with two sirens; any node can host one, and a siren covers everything within 5000 m along "
         "the roads. Roads (km): 0-1 1.2, 1-2 4.0, 2-3 6.5, 3-4 0.8. Residents per node 0-4: 400, 650, 300, 500, 250.",
         "geo_maximal_covering_location",
         R"({"edges":"0-1 1.2; 1-2 4.0; 2-3 6.5; 3-4 0.8","demand":[400.0,650.0,300.0,500.0,250.0],)"
         R"("candidates":[0.0,1.0,2.0,3.0,4.0],"p":2,"coverage":5.0})"},
        // named waypoints and a set of them
        {"Closest facility: harbours at waypoints 1 and 3. Legs in nm: WP0\u2013WP1 6, WP1\u2013WP2 4.5, WP2\u2013WP3 7. "
         "Nearest harbour for each waypoint?",
         "geo_closest_facility", R"({"edges":"0-1 6; 1-2 4.5; 2-3 7","facilities":[1.0,3.0]})"},
        // a trip between two nodes, in that order
        {"Detour index between node 0 and node 3: coordinates 0, 0; 4, 0; 4, 3; 8, 3 and streets 0-1, 1-2, 2-3.",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[4.0,0.0],[4.0,3.0],[8.0,3.0]],"edges":"0-1; 1-2; 2-3","origin":0.0,"destination":3.0})"},
        // a trip whose ends are named by their roles; coordinates as bare pairs after each node; an edge
        // said closed that the open roads leave out
        {"The bridge (2-3) is closed. Node coordinates (m): 0: 0, 0; 1: 400, 300; 2: 900, -100; 3: 1200, 700. "
         "Open streets: 0-1, 1-2, 0-3. From the depot (3) to customer 2: detour index?",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[400.0,300.0],[900.0,-100.0],[1200.0,700.0]],"edges":"0-1; 1-2; 0-3","origin":3.0,)"
         R"("destination":2.0})"},
        {"Detour index from the base (node 2) to the trapped car at node 0? Coordinates 0 (0, 0), 1 (3, 4), 2 (6, 0); "
         "streets 0-1, 1-2.",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[3.0,4.0],[6.0,0.0]],"edges":"0-1; 1-2","origin":2.0,"destination":0.0})"},
        // edges exported as one object each, with the unit as the length's key or with no unit
        {"Within 6 min of node 0?\n{\"from\": 0, \"to\": 1, \"min\": 2.5}\n{\"from\": 1, \"to\": 2, \"min\": 3}\n"
         "{\"from\": 0, \"to\": 2, \"min\": 7}\nWhich nodes can we reach?",
         "geo_service_area", R"({"edges":"0-1 2.5; 1-2 3; 0-2 7","source":0.0,"cutoff":6.0})"},
        {R"(Shimbel index of {"u": 0, "v": 1, "weight": 2}, {"u": 1, "v": 2, "weight": 3}, {"u": 0, "v": 2, "weight": 4})",
         "geo_shimbel_index", R"({"edges":"0-1 2; 1-2 3; 0-2 4"})"},
        // a network written as one path runs from its first node to its last
        {"The trail runs 0-1-2-3 in straight legs; coordinates 0 (0, 0), 1 (3, 4), 2 (6, 0), 3 (9, 4). Detour index?",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[3.0,4.0],[6.0,0.0],[9.0,4.0]],"edges":"0-1; 1-2; 2-3","origin":0.0,"destination":3.0})"},
        // the nodes' names beside their numbers; values parted by semicolons where commas group thousands
        {"Hubs: 0 North Point, 1 Quarry Bay, 2 Chai Wan. Jobs at nodes 0-2: 1,200; 450; 3,100. Links (min): 0-1 4, "
         "1-2 9, 0-2 12. Hansen accessibility with exp(-0.1 d)?",
         "geo_gravity_accessibility",
         R"({"edges":"0-1 4; 1-2 9; 0-2 12","opportunities":[1200.0,450.0,3100.0],"beta":0.1,)"
         R"("impedance":"exponential"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        geo_test::expect_read_whole(model, c);
    }
}

TEST(NetworkQuestions, WhatCannotBeReadWholeIsNotSolved) {
    const char* questions[] = {
        // a limit in minutes on a network in kilometres
        "Fire station at node 0, 8-minute response target. Road links in km: 0-1 2.5, 1-2 3, 0-3 4. Which nodes are in "
        "its service area?",
        // a limit with a unit over lengths whose unit is never said and that the
        // limit falls outside: 3 of them or 3000? 2 of them or 120?
        "Service area from node 0, cutoff 3 km; edges 0-1 2000, 1-2 1500, 2-3 1000, 0-3 4000.",
        "Which nodes can I reach from node 1 within 2 hours? Links: 1-2 8, 2-3 9, 3-4 6, 1-4 30.",
        "Service area from node 0 within 4000 m. Roads: 0-1 2, 1-2 3, 2-3 1.",
        "Maximal covering, 2 stations, cover within 5 km along the roads: 0-1 1200, 1-2 4000, 2-3 6500. Demand 40, 60, "
        "30, 50.",
        // a limit in minutes over lengths in kilometres said apart from the edges
        "Service area from node 0 within 10 min. Edges 0-1 2, 1-2 3, 2-3 1 (lengths in km).",
        // five hamlets named, four in the network
        "Shimbel index of the network of five hamlets numbered 0 to 4 with links 0-1 (2 km), 1-2 (3 km), 2-3 (4 km) and "
        "0-3 (6 km).",
        // two nodes named alone for one facility
        "Service area: which nodes lie within 5 km of node 2? The hut is node 0. Roads: 0-1 2 km, 1-2 3 km, 2-3 1 km.",
        // values beside the sites that name another list
        "Two-step floating catchment, catchment 10 min. Links in minutes: 0-1 4, 1-2 5, 2-3 6. Population at nodes 0-3: "
        "100, 200, 300, 400. Clinics at node 0 (population 500) and node 2 (population 900).",
        // the result asked in another unit than the lengths'
        "Shimbel accessibility (km) for our 6-node network: 0-1 3, 0-2 5, 1-2 1, 1-3 4, 2-4 2, 3-4 3, 3-5 6, 4-5 2. "
        "Network total in miles?",
        "Two new recycling centres, candidate sites nodes 1, 2, 4 and 5. Households per node 0-5: 120, 80, 150, 60, "
        "90, 110. Roads (miles): 0-1 3, 1-2 4, 2-3 2, 3-4 5, 4-5 3, 0-5 6, 1-4 4. p-median sites and mean distance in km?",
        // links that run one way
        "Shimbel index of this directed network (km): 0-1 3, 0-2 5, 1-2 1, 1-3 4, 2-4 2, 3-4 3, 3-5 6, 4-5 2",
        "Shimbel index (km): 0-1 3, 0-2 5, 1-2 1, 1-3 4, 2-4 2, 3-4 3, 3-5 6, 4-5 2; 1-3 is one way",
        // values said to be for other nodes than those the list fills
        "Two new recycling centres, candidate sites nodes 1, 2, 4 and 5. Households per node 1-6: 120, 80, 150, 60, "
        "90, 110. Roads (km): 0-1 3, 1-2 4, 2-3 2, 3-4 5, 4-5 3, 0-5 6, 1-4 4. p-median?",
        "Two new recycling centres, candidate sites nodes 1, 2, 4 and 5. Households per node 0-6: 120, 80, 150, 60, "
        "90, 110. Roads (km): 0-1 3, 1-2 4, 2-3 2, 3-4 5, 4-5 3, 0-5 6, 1-4 4. p-median?",
        // an edge said closed that the network still holds: closed and open at once
        "Closest facility for each node: facilities at nodes 1 and 3. Legs (km): 0-1 2, 1-2 3, 2-3 1, 3-4 4, 0-4 6. "
        "Bridge (0-4) is closed.",
        // edges that merely chain, or a path with one end named: the trip's ends are not said
        "Streets 0-1, 1-2, 2-3 between coordinates 0 (0, 0), 1 (3, 4), 2 (6, 0), 3 (9, 4). Detour index between the "
        "school and the clinic?",
        "The trail runs 0-1-2-3 in straight legs; coordinates 0 (0, 0), 1 (3, 4), 2 (6, 0), 3 (9, 4). Detour index to "
        "node 2?",
        // edge objects whose lengths are in two units, or that carry a key no edge has
        R"(Shimbel index of {"from": 0, "to": 1, "min": 2} {"from": 1, "to": 2, "km": 3} {"from": 0, "to": 2, "min": 4})",
        R"(Shimbel index of {"u": 0, "v": 1, "weight": 2} {"u": 1, "v": 2, "weight": 3} {"u": 0, "v": 2, "oneway": 1, )"
        R"("weight": 4})",
        // names for some nodes only; values parted by semicolons and commas both
        "Shimbel index. Towns 0 Leeds, 1 York, 2 Hull. Links (h): 0-1 1, 1-2 1.5, 0-2 2, 2-3 1.",
        "Hansen accessibility with exp(-0.1 d). Jobs at nodes 0-3: 120; 450; 310, 80. Links (min): 0-1 4, 1-2 9, "
        "2-3 12.",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// The detour index measures straight segments between the coordinates:
// lengths stated beside its streets are said to be unused, and a network
// stated without them has nothing to say.
TEST(NetworkQuestions, StatedValuesTheCapabilityDoesNotUseAreSaid) {
    const qv::DomainModel& model = geo::domain_model();
    const std::string with = "Detour index between node 0 and node 2, coordinates 0, 0; 3, 0; 3, 4; 0, 4 and streets "
                             "0-1 (3 km), 1-2 (4 km), 2-3 (3 km).";
    const qv::JsonValue reply = qv::answer_question(model, with);
    ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
    const qv::JsonValue* assumptions = qv::json_get(*qv::json_get(reply, "answer"), "assumptions");
    ASSERT_NE(assumptions, nullptr);
    ASSERT_FALSE(assumptions->items.empty());
    EXPECT_EQ(assumptions->items[0].text,
              "the stated lengths are not used: the detour index measures straight segments between the nodes' "
              "coordinates");
    const qv::JsonValue* assumed = qv::json_get(reply, "assumed");
    ASSERT_NE(assumed, nullptr);
    EXPECT_EQ(qv::json_get_string(assumed->items.at(0), "input"), "edges");

    const qv::JsonValue plain = qv::answer_question(
        model, "Detour index between node 0 and node 2, coordinates 0, 0; 3, 0; 3, 4; 0, 4 and streets 0-1, 1-2, 2-3.");
    ASSERT_EQ(outcome_of(plain), "SOLVED") << qv::json_write(plain);
    EXPECT_EQ(qv::json_get(plain, "assumed"), nullptr) << qv::json_write(plain);
}

}  // namespace
