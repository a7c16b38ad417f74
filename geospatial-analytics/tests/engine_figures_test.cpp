// The engine's figures of every capability's structured example: each answer
// gets figures, every document parses as XML, and the network capabilities
// (an edges input) get their graph, rendered through librsvg.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "capability_requests.hpp"
#include "geospatial-analytics/src/lib.hpp"
#include "qv-engine/src/figures/figure_chooser.hpp"
#include "qv-engine/tests/figure_documents.hpp"

namespace {

// Each example goes through the JSON text interface, request written out and reply parsed back,
// while two sets of procedure keys build up for the comparison after the loop.
TEST(EngineFigures, EveryExampleAnswerGetsDocumentsThatParse) {
    const qv::DomainModel& model = geo::domain_model();
    std::set<std::string> with_graph;
    std::set<std::string> with_edges_input;
    std::size_t figures = 0;
    for (const qv::Procedure& p : model.pack.procedures) {
        SCOPED_TRACE(p.key);
        qv::JsonValue request = qv::json_object();
        qv::json_set(request, "key", qv::json_string(p.key));
        qv::json_set(request, "inputs", capability_requests::example_inputs(p.structured_example));
        qv::json_set(request, "clock", qv::json_bool(false));
        qv::json_set(request, "budget", qv::json_parse("120").value);
        const qv::JsonValue reply = qv::json_parse(qv::figures_for_request(model, qv::json_write(request))).value;
        // A reply that is no array ends the whole test here, whereas the EXPECT checks below let
        // the remaining figures run.
        ASSERT_EQ(reply.kind, qv::JsonKind::Array);
        // Filled from the declared inputs, not from the reply, so a procedure that gets no graph
        // still shows up as a difference at the end.
        for (const qv::ProcedureInput& in : p.inputs)
            if (in.type == "edges") with_edges_input.insert(p.key);
        for (const qv::JsonValue& f : reply.items) {
            ++figures;
            const std::string svg(qv::json_get_string(f, "svg"));
            EXPECT_TRUE(qv_test::parses_as_xml(svg)) << qv::json_get_string(f, "slug");
            if (qv::json_get_string(f, "kind") == "graph") {
                with_graph.insert(p.key);
                EXPECT_TRUE(qv_test::renders(svg, ""));
            }
        }
    }
    // A total over all procedures: ten of them need at least eleven figures.
    EXPECT_GT(figures, model.pack.procedures.size());
    // Keeps the equality below from passing on two empty sets.
    EXPECT_FALSE(with_edges_input.empty());
    // Fails both ways: an edges input without a graph, or a graph without an edges input.
    EXPECT_EQ(with_graph, with_edges_input);
}

}  // namespace
