// Networks written as people write them: edges as a list of rows or with a
// colon before each length, the nodes named by a range or a count of every
// node, a range the question chooses among or every node as candidates, sites
// with their values after "=", the nodes' coordinates after their numbers, a
// trip from one node to another and a decay function written out. What does not name every
// node of the stated network is never read as naming them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "geospatial-analytics/src/lib.hpp"
#include "geospatial-analytics/tests/made_up_words.hpp"
#include "qv-engine/src/ask/ask_entry.hpp"
#include "question_reading.hpp"

#include <gtest/gtest.h>

namespace {

using geo_test::outcome_of;

TEST(NetworkNotations, EdgesAndEveryNodeAsWritten) {
    const geo_test::ReadingCase cases[] = {
        // a list of rows with its labels and unit before it
        {"fire station at node 2. edges [from, to, km]: [[0, 1, 1.2], [1, 2, 0.9], [2, 3, 1.6], [1, 3, 2.4]]. how "
         "many nodes lie within 2 km network distance, station included?",
         "geo_service_area", R"({"edges":"0-1 1.2; 1-2 0.9; 2-3 1.6; 1-3 2.4","source":2.0,"cutoff":2.0})"},
        // a count of every node as a compound
        {"Shimbel index for our 5-node network: 0-1 3, 1-2 1, 2-3 4, 3-4 2, 0-4 5.", "geo_shimbel_index",
         R"({"edges":"0-1 3; 1-2 1; 2-3 4; 3-4 2; 0-4 5"})"},
        // a count and a range of every node; the plural names the facilities' nodes after them
        {"A county has five towns, 0-4, linked by roads (km): 0-1 7, 1-2 5, 2-3 6, 3-4 8, 4-0 9. There are "
         "hospitals in towns 1 and 3. Mean distance from each town to its closest hospital?",
         "geo_closest_facility", R"({"edges":"0-1 7; 1-2 5; 2-3 6; 3-4 8; 4-0 9","facilities":[1.0,3.0]})"},
        // lengths after a colon; the range chosen among is every candidate
        {"A warehouse is to be placed at one of the nodes 0\u20133 of a road network with edge lengths 0\u20131: 3, "
         "1\u20132: 2, 2\u20133: 4, 1\u20133: 5. Weekly demands at nodes 0\u20133 are 20, 35, 15 and 40. Solve the "
         "1-median problem: the optimal node and the minimum total demand-weighted distance.",
         "geo_p_median",
         R"({"edges":"0-1 3; 1-2 2; 2-3 4; 1-3 5","demand":[20.0,35.0,15.0,40.0],"candidates":[0.0,1.0,2.0,3.0],)"
         R"("p":1})"},
        // the nodes' coordinates after their numbers, a trip from one node word to another
        {"Detour index from junction 0 to junction 3. Junction coordinates (km): 0 (0,0), 1 (3,4), 2 (6,0), 3 (9,4). "
         "Roads join 0-1, 1-2, 2-3 and 1-3.",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[3.0,4.0],[6.0,0.0],[9.0,4.0]],"edges":"0-1; 1-2; 2-3; 1-3","origin":0.0,)"
         R"("destination":3.0})"},
        {"detour index: nodes 0: (0, 0); 1: (400, 0); 2: (400, 300) edges 0-1 1-2 0-2, origin 0 destination 2",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[400.0,0.0],[400.0,300.0]],"edges":"0-1; 1-2; 0-2","origin":0.0,)"
         R"("destination":2.0})"},
        // sites with their values after "="; the heading names the sites' list
        {"two-step floating catchment, threshold 6 km. nursery places: node 0 = 40, node 3 = 25. children per node "
         "0..3: [850, 1200, 640, 980]. network [[0, 1, 2.5], [1, 2, 3.0], [2, 3, 1.5], [0, 3, 5.0]] (km). "
         "accessibility per node?",
         "geo_two_step_floating_catchment",
         R"({"edges":"0-1 2.5; 1-2 3; 2-3 1.5; 0-3 5","population":[850,1200,640,980],"supply_nodes":[0.0,3.0],)"
         R"("capacity":[40.0,25.0],"threshold":6.0})"},
        // a heading that names the sites themselves
        {"2SFCA: threshold 10. Population at nodes 0-2: 100, 200, 300. Clinic: node 1 = 3. Network: 0-1 4, 1-2 5.",
         "geo_two_step_floating_catchment",
         R"({"edges":"0-1 4; 1-2 5","population":[100.0,200.0,300.0],"supply_nodes":[1.0],"capacity":[3.0],)"
         R"("threshold":10.0})"},
        // counts of every node and of every edge, each opening a sentence
        {"Service area from node 0 within 4 km. 5 roads: 0-1 2, 1-2 3, 2-3 1, 3-4 2, 4-0 5. 5 nodes in total.",
         "geo_service_area", R"({"edges":"0-1 2; 1-2 3; 2-3 1; 3-4 2; 4-0 5","source":0.0,"cutoff":4.0})"},
        // every node listed in brackets after their plural; a range written with "through"
        {"The village has 4 junctions (0, 1, 2, 3). Streets: 0-1 200 m, 1-2 150 m, 2-3 300 m, 3-0 250 m. A "
         "defibrillator is at junction 2. Which junctions are within 400 m of it?",
         "geo_service_area", R"({"edges":"0-1 200; 1-2 150; 2-3 300; 3-0 250","source":2.0,"cutoff":400.0})"},
        {"Our bus network has stops 0 through 3, links 0-1 4, 1-2 3, 2-3 5, 3-0 7. What is the Shimbel index of each "
         "stop?",
         "geo_shimbel_index", R"({"edges":"0-1 4; 1-2 3; 2-3 5; 3-0 7"})"},
        // sites anywhere: every node a candidate
        {"Network with nodes 0-3, roads (km): 0-1 3, 1-2 2, 2-3 4, 3-0 3. Open two depots anywhere to minimise the "
         "weighted distance; demand 12, 7, 15 and 9. Which sites?",
         "geo_p_median",
         R"({"edges":"0-1 3; 1-2 2; 2-3 4; 3-0 3","demand":[12.0,7.0,15.0,9.0],"candidates":[0.0,1.0,2.0,3.0],"p":2})"},
        // a limit after the facility's node and a colon is no value of the node
        {"Fire station at node 3: 8 min response. Links in minutes: 0-1 2, 1-2 3, 2-3 1, 3-4 4. Which nodes are "
         "reachable?",
         "geo_service_area", R"({"edges":"0-1 2; 1-2 3; 2-3 1; 3-4 4","source":3.0,"cutoff":8.0})"},
        // every node the candidates, the count of sites stated again
        {"p-median, p = 2, candidates = all nodes. edges 0-1 4, 1-2 3, 2-3 5, 3-0 2. demand by node: 120, 80, 150, "
         "60. best 2 sites + total weighted distance",
         "geo_p_median",
         R"({"edges":"0-1 4; 1-2 3; 2-3 5; 3-0 2","demand":[120.0,80.0,150.0,60.0],"candidates":[0.0,1.0,2.0,3.0],)"
         R"("p":2.0})"},
        // a decay function written out gives its parameter and its kind; the exponent stated again restates it
        {"Hansen accessibility to jobs with a power decay, exponent 2 (impedance d^-2). Jobs in zones 0-3: 1200, 800, "
         "2500, 600. Road links in km: 0-1 4, 1-2 3, 2-3 5, 0-3 6. Accessibility of each zone?",
         "geo_gravity_accessibility",
         R"({"edges":"0-1 4; 1-2 3; 2-3 5; 0-3 6","opportunities":[1200.0,800.0,2500.0,600.0],"beta":2.0,)"
         R"("impedance":"power"})"},
        {"Gravity accessibility with impedance exp(-0.1 * t), t in minutes. Opportunities at nodes 0-3: 350, 1200, "
         "540, 900. Links in minutes: 0-1 8, 1-2 12, 2-3 7, 3-0 15. Accessibility of each node?",
         "geo_gravity_accessibility",
         R"({"edges":"0-1 8; 1-2 12; 2-3 7; 3-0 15","opportunities":[350.0,1200.0,540.0,900.0],"beta":0.1,)"
         R"("impedance":"exponential"})"},
        // edges without lengths where routes are measured by their links: each link counts 1
        {"A rail network has five stations, 0 to 4, joined by these lines: 0-1, 1-2, 2-3, 3-4, 1-3. Count the number "
         "of links on the shortest route between every pair of stations: Shimbel index of each station?",
         "geo_shimbel_index", R"({"edges":"0-1 1; 1-2 1; 2-3 1; 3-4 1; 1-3 1"})"},
        // edges as tuples under their labels, and with arrows
        {"Shimbel index of each node: road edges (from, to, km): (0, 1, 2.5), (1, 2, 1.5), (2, 3, 3.0), (3, 0, 4.0).",
         "geo_shimbel_index", R"({"edges":"0-1 2.5; 1-2 1.5; 2-3 3; 3-0 4"})"},
        {"Edges: 0->1 5, 1->2 3, 2\u21923 4, 3->0 6. What is the Shimbel index of each node?", "geo_shimbel_index",
         R"({"edges":"0-1 5; 1-2 3; 2-3 4; 3-0 6"})"},
        // every node chosen among; sites with a value after "has"
        {"p-median: choose 1 site among all 4 nodes. Demand 10, 20, 30, 40 at nodes 0-3. Roads: 0-1 1, 1-2 1, 2-3 1. "
         "Best site?",
         "geo_p_median",
         R"({"edges":"0-1 1; 1-2 1; 2-3 1","demand":[10.0,20.0,30.0,40.0],"candidates":[0.0,1.0,2.0,3.0],"p":1})"},
        {"Two-step floating catchment with a 10 minute threshold. Zones 0-4 have 300, 500, 200, 400, 600 residents. GP "
         "practices: zone 1 has 4 GPs and zone 3 has 2 GPs. Drive times (min): 0-1 5, 1-2 6, 2-3 4, 3-4 3, 0-4 12.",
         "geo_two_step_floating_catchment",
         R"({"edges":"0-1 5; 1-2 6; 2-3 4; 3-4 3; 0-4 12","population":[300.0,500.0,200.0,400.0,600.0],)"
         R"("supply_nodes":[1.0,3.0],"capacity":[4.0,2.0],"threshold":10.0})"},
        // a trip written with the bare node numbers; the count of the stated edges
        {"The detour index from 0 to 3 given coords 0 (0,0), 1 (1,1), 2 (2,0), 3 (3,1) and edges 0-1, 1-2, 2-3?",
         "geo_detour_index",
         R"({"coords":[[0.0,0.0],[1.0,1.0],[2.0,0.0],[3.0,1.0]],"edges":"0-1; 1-2; 2-3","origin":0.0,)"
         R"("destination":3.0})"},
        {"alpha beta gamma indices for a network with 6 nodes and 7 edges: 0-1, 1-2, 2-3, 3-4, 4-5, 5-0, 0-3",
         "geo_network_connectivity_indices", R"({"edges":"0-1; 1-2; 2-3; 3-4; 4-5; 5-0; 0-3"})"},
        // a range in parentheses after the count, a range before the values
        {"Regional block times (min) between our 4 airports (0-3): 0-1 55, 1-2 40, 2-3 70, 0-3 100. Shimbel index "
         "of each airport?",
         "geo_shimbel_index", R"({"edges":"0-1 55; 1-2 40; 2-3 70; 0-3 100"})"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const geo_test::ReadingCase& c : cases) {
        SCOPED_TRACE(c.question);
        geo_test::expect_read_whole(model, c);
    }
}

// Numbers of the story beside a network (an issue's number, people's ages)
// are set aside and said, never taken for a node.
TEST(NetworkNotations, NumbersOfTheStoryAreSaidBesideTheAnswer) {
    struct Case {
        const char* question;
        const char* notes;
    };
    const Case cases[] = {
        {"Recycling centres at junctions 0 and 3. Roads between junctions in km: 0-1 1.2, 1-2 0.8, 2-3 1.5. For every "
         "junction, which centre is nearest and how far is it? (asking for the newsletter, issue 42)",
         R"j(["Not used: 42 (issue number)"])j"},
        {"Which mall will my kids (14 and 16) pick? From our house at node 0, roads (km): 0-1 2, 1-2 3, 0-3 4. Malls: "
         "at node 2 (60,000 m\u00b2 floor space), node 3 (25,000 m\u00b2). Huff model with alpha 1 and beta 2 - "
         "probability for each mall?",
         R"j(["Not used: 14 (age), 16 (age)"])j"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) {
        const qv::JsonValue reply = qv::answer_question(model, c.question);
        EXPECT_EQ(outcome_of(reply), "SOLVED") << c.question << "\n" << qv::json_write(reply);
        const qv::JsonValue* notes = qv::json_get(reply, "notes");
        ASSERT_NE(notes, nullptr) << qv::json_write(reply);
        EXPECT_EQ(qv::json_write(*notes), c.notes);
    }
}

// A last asking clause that names nothing ("how many", "what is that
// total") leaves the asking to the clause before it in the same sentence;
// in another sentence it names nothing.
TEST(NetworkNotations, TheClauseBeforeAnEmptyOneNamesWhatIsAsked) {
    const qv::DomainModel& model = geo::domain_model();
    const qv::JsonValue solved = qv::answer_question(
        model,
        "service area of the library (node 0), 10 minute walk, edges pasted from our street graph:\nfrom,to,minutes\n"
        "0,1,3\n1,2,4\n0,3,5\n3,4,2\nwhich nodes are within 10 min, how many, and the farthest time?");
    EXPECT_EQ(outcome_of(solved), "SOLVED") << qv::json_write(solved);
    const qv::JsonValue total = qv::answer_question(
        model, "p-median with p = 2: candidates 1, 2 and 3. Demand per node 0-3: 120, 80, 150, 60. Roads (km): 0-1 3, "
               "1-2 4, 2-3 2, 0-3 6. Which sites minimise the weighted distance, and what is that total?");
    EXPECT_EQ(outcome_of(total), "SOLVED") << qv::json_write(total);
    const qv::JsonValue apart = qv::answer_question(
        model, "p-median with p = 2: candidates 1, 2 and 3. Demand per node 0-3: 120, 80, 150, 60. Roads (km): 0-1 3, "
               "1-2 4, 2-3 2, 0-3 6. Which sites minimise the weighted distance. What is that?");
    EXPECT_NE(outcome_of(apart), "SOLVED") << qv::json_write(apart);
}

TEST(NetworkNotations, WhatNamesNotEveryNodeIsNotReadAsNamingThem) {
    const char* questions[] = {
        // six towns named, five in the network
        "A county has six towns, 0-5, linked by roads (km): 0-1 7, 1-2 5, 2-3 6, 3-4 8, 4-0 9. There are hospitals in "
        "towns 1 and 3. Mean distance from each town to its closest hospital?",
        // a range past the network's last node
        "Shimbel index of the stations (0-5): 0-1 3, 1-2 1, 2-3 4, 3-4 2, 0-4 5.",
        // a trip between two nodes is no range
        "Service area within 5 km: fire station somewhere from 0 to 3. Roads: 0-1 2 km, 1-2 3 km, 2-3 1 km.",
        // the coordinates of some nodes only, or out of order
        "Detour index from junction 0 to junction 3. Junction coordinates (km): 0 (0,0), 1 (3,4), 2 (6,0). Roads join "
        "0-1, 1-2, 2-3 and 1-3.",
        "Detour index from junction 0 to junction 3. Junction coordinates (km): 0 (0,0), 2 (3,4), 1 (6,0), 3 (9,4). "
        "Roads join 0-1, 1-2, 2-3 and 1-3.",
        // two trips name no one
        "Detour index from junction 0 to junction 3 and from junction 1 to junction 2. Coordinates: 0 (0,0), 1 (3,4), "
        "2 (6,0), 3 (9,4). Roads join 0-1, 1-2, 2-3 and 1-3.",
        // values after "=" under a heading that names another list
        "two-step floating catchment, threshold 6 km. population: node 0 = 40, node 3 = 25. children per node 0..3: "
        "[850, 1200, 640, 980]. network [[0, 1, 2.5], [1, 2, 3.0], [2, 3, 1.5], [0, 3, 5.0]] (km). accessibility?",
        // not every node
        "p-median, p = 2, candidates = all nodes except 3. edges 0-1 4, 1-2 3, 2-3 5, 3-0 2. demand by node: 120, 80, "
        "150, 60. best sites + total weighted distance",
        // a count of edges that is not the stated edges
        "alpha beta gamma indices for a network with 6 nodes and 8 edges: 0-1, 1-2, 2-3, 3-4, 4-5, 5-0, 0-3",
        // nodes numbered from 0 to 3 are no trip
        "Detour index of the stations numbered from 0 to 3: 0 (0,0), 1 (1,1), 2 (2,0), 3 (3,1), edges 0-1, 1-2, 2-3",
        // "anywhere near" names no candidates
        "Network with nodes 0-3, roads (km): 0-1 3, 1-2 2, 2-3 4, 3-0 3. Open two depots, not anywhere near node 3, to "
        "minimise the weighted distance; demand 12, 7, 15 and 9. Which sites?",
        // not every node chosen among
        "p-median: choose 1 site among all nodes but node 3. Demand 10, 20, 30, 40 at nodes 0-3. Roads: 0-1 1, 1-2 1, "
        "2-3 1. Best site?",
        // edges without lengths, routes not measured by their links
        "A rail network has five stations, 0 to 4, joined by these lines: 0-1, 1-2, 2-3, 3-4, 1-3. Shimbel index of "
        "each station?",
        // two decay functions
        "Gravity accessibility with impedance exp(-0.1 * t) or d^-2. Opportunities at nodes 0-3: 350, 1200, 540, 900. "
        "Links in minutes: 0-1 8, 1-2 12, 2-3 7, 3-0 15. Accessibility of each node?",
        // a node's own opportunities, which the capability leaves out, counted in
        "Gravity accessibility with impedance exp(-0.1 * t), each node's own opportunities count too. Opportunities at "
        "nodes 0-3: 350, 1200, 540, 900. Links in minutes: 0-1 8, 1-2 12, 2-3 7, 3-0 15. Accessibility of each node?",
        // an edge written with a colon alone is no range of the nodes
        "Shimbel index: 0-1 3, 1-2 1, 2-3 4 and also 0-3: 6.",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// Nodes named by letters or places are numbered in the order they first
// appear (letters in their own order), nodes numbered from 1 are read from 0,
// and the reading says so; the names place the one node or list of nodes.
TEST(NetworkNotations, NodesNamedOrNumberedFromOneAreReadAndSaid) {
    struct Case {
        geo_test::ReadingCase reading;
        const char* note;
    };
    const Case cases[] = {
        {{"Pump stations A to E linked by pipes: A-B 4 km, B-C 3 km, A-D 6 km, D-C 2 km, C-E 5 km. A crew at A can "
          "cover 9 km of pipe in a shift: how many stations can it reach?",
          "geo_service_area", R"({"edges":"0-1 4; 1-2 3; 0-3 6; 3-2 2; 2-4 5","source":0.0,"cutoff":9.0})"},
         "nodes A, B, C, D, E read as 0 .. 4 in that order"},
        // a limit in another unit of length than the edges' is converted
        {{"Pipes A-B 4 km, B-C 3 km, A-D 6 km, D-C 2 km, C-E 5 km. A crew at A can cover 9000 m of pipe: how many "
          "stations can it reach?",
          "geo_service_area", R"({"edges":"0-1 4; 1-2 3; 0-3 6; 3-2 2; 2-4 5","source":0.0,"cutoff":9.0})"},
         "nodes A, B, C, D, E read as 0 .. 4 in that order"},
        {{"Road links (km): Kibera-Mathare 7.5, Mathare-Kasarani 6.0, Kibera-Langata 5.0, Langata-Karen 4.5, "
          "Kasarani-Ruaraka 3.0. From Kibera, which places can be reached within 15 km?",
          "geo_service_area", R"({"edges":"0-1 7.5; 1-2 6.0; 0-3 5.0; 3-4 4.5; 2-5 3.0","source":0.0,"cutoff":15.0})"},
         "nodes Kibera, Mathare, Kasarani, Langata, Karen, Ruaraka read as 0 .. 5 in that order"},
        {{"Trails (km): Alder-Birch 3.2, Birch-Cedar 2.1, Alder-Dogwood 4.4, Dogwood-Elm 1.9, Cedar-Elm 2.7. Which "
          "huts are within 6 km of Alder?",
          "geo_service_area", R"({"edges":"0-1 3.2; 1-2 2.1; 0-3 4.4; 3-4 1.9; 2-4 2.7","source":0.0,"cutoff":6.0})"},
         "nodes Alder, Birch, Cedar, Dogwood, Elm read as 0 .. 4 in that order"},
        {{"Bus links in minutes: Ashby-Barton 12, Barton-Carlow 9, Carlow-Dunmore 14, Ashby-Dunmore 20, "
          "Barton-Dunmore 11. Shimbel index of each town and the most accessible one?",
          "geo_shimbel_index", R"({"edges":"0-1 12; 1-2 9; 2-3 14; 0-3 20; 1-3 11"})"},
         "nodes Ashby, Barton, Carlow, Dunmore read as 0 .. 3 in that order"},
        // letters first written out of their order keep it
        {{"Roads (km): C-A 3, A-B 4, B-D 2, D-C 6, A-D 7. Shimbel index of each town?", "geo_shimbel_index",
          R"({"edges":"2-0 3; 0-1 4; 1-3 2; 3-2 6; 0-3 7"})"},
         "nodes A, B, C, D read as 0 .. 3 in that order"},
        {{"Two depots, at Leeds and Derby. Road network (km): Leeds-Wakefield 15, Wakefield-Sheffield 38, "
          "Sheffield-Derby 60, Derby-Nottingham 25, Nottingham-Leeds 110. For every town: which depot is nearest by "
          "road, how far, and the average distance?",
          "geo_closest_facility", R"({"edges":"0-1 15; 1-2 38; 2-3 60; 3-4 25; 4-0 110","facilities":[0.0,3.0]})"},
         "nodes Leeds, Wakefield, Sheffield, Derby, Nottingham read as 0 .. 4 in that order"},
        {{"Pump stations A to E linked by pipes: A-B 4 km, B-C 3 km, A-D 6 km, D-C 2 km, C-E 5 km. From station B, "
          "how many stations are within 5 km?",
          "geo_service_area", R"({"edges":"0-1 4; 1-2 3; 0-3 6; 3-2 2; 2-4 5","source":1.0,"cutoff":5.0})"},
         "nodes A, B, C, D, E read as 0 .. 4 in that order"},
        // a range of every node before the values per node ("E: 10" is no labelled value)
        {{"Choose 1 depot among candidate sites B, C and D. Demand per node A to E: 10; 20; 15; 5; 30. Roads (km): "
          "A-B 3, B-C 4, C-D 2, D-E 6, B-E 5. Which site minimises the total weighted distance?",
          "geo_p_median",
          R"({"edges":"0-1 3; 1-2 4; 2-3 2; 3-4 6; 1-4 5","demand":[10.0,20.0,15.0,5.0,30.0],)"
          R"("candidates":[1.0,2.0,3.0],"p":1})"},
         "nodes A, B, C, D, E read as 0 .. 4 in that order"},
        {{"Maximal covering: open 1 siren among candidate sites B, C and D, coverage 5 km. Demand per node A to E: 10, "
          "20, 15, 5, 30. Roads (km): A-B 3, B-C 4, C-D 2, D-E 6, B-E 5. Covered demand?",
          "geo_maximal_covering_location",
          R"({"edges":"0-1 3; 1-2 4; 2-3 2; 3-4 6; 1-4 5","demand":[10.0,20.0,15.0,5.0,30.0],)"
          R"("candidates":[1.0,2.0,3.0],"p":1,"coverage":5.0})"},
         "nodes A, B, C, D, E read as 0 .. 4 in that order"},
        {{"Cabinets 1 to 5 joined by ducts: 1-2, 2-3, 3-4, 4-5, 5-1, 2-4. Cyclomatic number, beta and gamma index of "
          "the duct network?",
          "geo_network_connectivity_indices", R"({"edges":"0-1; 1-2; 2-3; 3-4; 4-0; 1-3"})"},
         "nodes 1 .. 5 read as 0 .. 4"},
        {{"Jobs at nodes 1-5: 1200; 450; 3100; 800; 2200. Travel times (min): 1-2 6, 2-3 8, 3-4 5, 4-5 9, 5-1 7. "
          "Hansen accessibility with exp(-0.15 d), d in minutes - value for each node?",
          "geo_gravity_accessibility",
          R"({"edges":"0-1 6; 1-2 8; 2-3 5; 3-4 9; 4-0 7","opportunities":[1200.0,450.0,3100.0,800.0,2200.0],)"
          R"("beta":0.15,"impedance":"exponential"})"},
         "nodes 1 .. 5 read as 0 .. 4"},
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const Case& c : cases) geo_test::expect_solved_noting(model, c.reading, c.note);
}

// A node the question gives by a number over nodes it names (or numbers
// from 1), a result naming nodes 0 .. n-1 over nodes numbered from 1, values
// per place in no stated order, two nodes for one: never answered.
TEST(NetworkNotations, NamedNodesAreNeverTakenByTheNetworksNumbers) {
    const char* questions[] = {
        "Pipes (km): A-B 4, B-C 3, A-D 6, D-C 2, C-E 5. Service area of node 2 within 9 km?",
        "Ducts (km): 1-2 1.2, 2-3 0.8, 1-4 2.0, 4-5 1.1, 3-5 0.9. Within 2.5 km of node 0, how many nodes?",
        "Fibre ducts between cabinets 1 to 5 (km): 1-2 1.2, 2-3 0.8, 1-4 2.0, 4-5 1.1, 3-5 0.9. Which cabinets lie "
        "within 2.5 km of duct from cabinet 1?",
        "Towns 1 to 6 linked by roads (km): 1-2 4, 2-3 3, 3-4 5, 4-5 2, 5-6 6, 6-1 7, 2-5 4. Shimbel index of each "
        "town?",
        "Clinics at nodes 2 and 5. Roads (km): 1-2 3, 2-3 4, 3-4 2, 4-5 6, 5-1 5. Nearest clinic for every node and "
        "the distance?",
        "Jobs: 120; 450; 300; 80. Travel times (min): Alton-Bury 6, Bury-Crewe 8, Crewe-Derby 5, Derby-Alton 9. "
        "Hansen accessibility with exp(-0.15 d), d in minutes, value for each town?",
        "From A to C, road links: A-B 3 km, B-C 4 km, A-C 9 km. Service area within 8 km of A?",
        // a limit in time over lengths in km
        "Pipes A-B 4 km, B-C 3 km, A-D 6 km, D-C 2 km, C-E 5 km. A crew at A has 30 minutes: how many stations can "
        "it reach?",
        // a trip between two named nodes is no one node
        "Roads (km): A-B 3, B-C 4, C-D 2, A-D 8. Shortest distance from A to D?",
        // five stations named, three in the network
        "Stations A to E: A-B 4, B-C 3. How many stations within 5 of A?",
    };
    const qv::DomainModel& model = geo::domain_model();
    for (const char* q : questions) {
        const qv::JsonValue reply = qv::answer_question(model, q);
        EXPECT_NE(outcome_of(reply), "SOLVED") << q << "\n" << qv::json_write(reply);
    }
}

// Values listed bare for nodes named by letters ("jobs 100, 300, 200") follow
// no order the question says when it first writes the letters out of their
// own order: refused, naming the list. The twin reads: letters first written
// in their order, or the order said ("per node A to E"), give each node its value.
TEST(NetworkNotations, BareValuesPerLetterNodeReadOnlyInAnOrderTheQuestionSays) {
    const qv::DomainModel& model = geo::domain_model();
    geo_test::MadeUpWords words(2207);
    const std::string letters = "ABCDE";
    for (int round = 0; round < 12; ++round) {
        words.next_question();
        // a path through the letters in a shuffled order, closed into a ring
        std::string order = letters;
        for (std::size_t i = order.size() - 1; i > 0; --i) std::swap(order[i], order[words.below(i + 1)]);
        const bool in_order = round % 3 == 0;
        if (in_order) order = letters;
        std::string edges;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const char a = order[i], b = order[(i + 1) % order.size()];
            edges += (i ? "; " : "") + std::string(1, a) + "-" + std::string(1, b) + " " +
                     std::to_string(1 + words.below(9)) + " km";
        }
        std::vector<int> values;
        std::string listed;
        for (int k = 0; k < 5; ++k) {
            values.push_back(10 * static_cast<int>(1 + words.below(90)));
            listed += (k ? ", " : "") + std::to_string(values.back());
        }
        const bool said = round % 3 == 1;
        const std::string q = words.name() + " " + words.word() + ", gravity accessibility, power decay with beta 1.5: " +
                              "roads " + edges + "; jobs " + (said ? "per node A to E: " : "") + listed;
        SCOPED_TRACE(q);
        const qv::JsonValue reply = qv::answer_question(model, q);
        // the ring writes its letters first in the shuffled order
        if (said || order == letters) {
            ASSERT_EQ(outcome_of(reply), "SOLVED") << qv::json_write(reply);
            const qv::JsonValue* jobs = qv::json_get(*qv::json_get(reply, "inputs"), "opportunities");
            ASSERT_TRUE(jobs && jobs->items.size() == values.size()) << qv::json_write(reply);
            for (std::size_t k = 0; k < values.size(); ++k) {
                EXPECT_EQ(qv::json_number_f64(jobs->items[k]).value_or(-1), values[k]);
            }
            continue;
        }
        EXPECT_NE(outcome_of(reply), "SOLVED") << qv::json_write(reply);
        const std::string message(qv::json_get_string(reply, "message"));
        EXPECT_NE(message.find("which node each of " + listed + " (the opportunities) belongs to is not said"),
                  std::string::npos)
            << message;
    }
}

}  // namespace
