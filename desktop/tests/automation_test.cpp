// The automation's pieces that need no window: regions and pictures, the
// pacing of filmed runs, output files, the control input reader and JSON
// steps.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "desktop/src/automation/control_input.hpp"
#include "desktop/src/app/output_files.hpp"
#include "desktop/src/automation/pacing.hpp"
#include "desktop/src/action/regions.hpp"
#include "desktop/src/automation/script_runner.hpp"
#include "desktop/tests/child_process.hpp"

namespace desk {
namespace {

using test::slurp;
using test::TempDir;

// Both outcomes become one string, so a row of the tables below can expect a rectangle, as
// x,y,w,h, or an error message in the same column.
std::string rect_text(const std::variant<PixelRect, std::string>& r) {
    if (const std::string* e = std::get_if<std::string>(&r)) return *e;
    const PixelRect& p = std::get<PixelRect>(r);
    return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.w) + "," + std::to_string(p.h);
}

// Named regions are scaled and typed rectangles are not. At scale 2 the search box at 10,20 sized
// 100 by 24 becomes 20,40,200,48, while "0,0,100,50" is already in pixels and stays as it is.
TEST(Regions, NamesAndPixelRectanglesClampedToTheWindow) {
    std::map<std::string, Rect> rects = {{"search_box", {10, 20, 100, 24}}, {"ask_box", {10.25f, 0, 5, 5}}};
    struct Case {
        const char* text;
        std::uint32_t w, h;
        std::string expected;
    };
    // The text starts with a closing quote because each row supplies the opening one and the name.
    // The names are listed in the map's sorted order, so ask_box comes first although it was added
    // second.
    const std::string no_region = "\" on screen: give x,y,w,h in pixels or one of ask_box, search_box";
    const std::string no_rectangle = " is no rectangle: give x,y,w,h in pixels, finite, with w and h at least 1";
    // Clipping keeps the far edge: "-5,-5,20,20" ends at 15, so 15 pixels remain, and
    // "1200,700,500,500" keeps 1280-1200=80 by 720-700=20. Starting at x 1280 is already outside.
    // A part that is no number is skipped if four numbers remain, as in "10,20,x,30,40", but with
    // three numbers the text is taken for a name. A typed 10.7 is cut down to 10, unlike the
    // rounding used for named regions.
    const Case cases[] = {
        {"search_box", 1280, 720, "20,40,200,48"},
        {"ask_box", 1280, 720, "21,0,10,10"},  // 20.5 rounds away from zero
        {"0,0,100,50", 1280, 720, "0,0,100,50"},
        {" 0 , 0 , 100 , 50 ", 1280, 720, "0,0,100,50"},
        {"10,20,x,30,40", 1280, 720, "10,20,30,40"},
        {"-5,-5,20,20", 1280, 720, "0,0,15,15"},  // the part inside the window
        {"-10,-10,5,5", 1280, 720, "the region \"-10,-10,5,5\" is outside the window"},
        {"-10,5,11,5", 1280, 720, "0,5,1,5"},
        {"100,100,0,0", 1280, 720, "the region \"100,100,0,0\"" + no_rectangle},
        {"0,0,0,0", 1280, 720, "the region \"0,0,0,0\"" + no_rectangle},
        {"nan,nan,nan,nan", 1280, 720, "the region \"nan,nan,nan,nan\"" + no_rectangle},
        {"0,0,inf,10", 1280, 720, "the region \"0,0,inf,10\"" + no_rectangle},
        {"0,0,0.5,10", 1280, 720, "the region \"0,0,0.5,10\"" + no_rectangle},
        {"0,0,1,1", 1280, 720, "0,0,1,1"},
        {"10.7,0,5,5", 1280, 720, "10,0,5,5"},
        {"1200,700,500,500", 1280, 720, "1200,700,80,20"},
        {"1280,0,10,10", 1280, 720, "the region \"1280,0,10,10\" is outside the window"},
        {"10,20,30", 1280, 720, "no region \"10,20,30" + no_region},
        {"figures", 1280, 720, "no region \"figures" + no_region},
    };
    for (const Case& c : cases) EXPECT_EQ(rect_text(resolve_region(c.text, rects, c.w, c.h, 2.0f)), c.expected) << c.text;
    // With no regions on screen the list of names is empty, and the message simply ends after "one
    // of ".
    EXPECT_EQ(rect_text(resolve_region("x", {}, 10, 10, 1.0f)),
              "no region \"x\" on screen: give x,y,w,h in pixels or one of ");
}

TEST(Regions, PicturesAreCheckedAndCut) {
    // A 2 by 2 picture needs 2*2*4=16 bytes, so 12 bytes are one pixel short and the picture must
    // be refused before anything reads past its end.
    WindowPicture short_one{2, 2, std::vector<std::uint8_t>(12, 0)};
    EXPECT_EQ(std::get<std::string>(color_image_to_rgba(short_one)), "the picture has no pixels");
    WindowPicture picture{3, 2, {}};
    // Each pixel carries its own number in its first three bytes. The rows are 0 1 2 and 3 4 5, so
    // the bytes of a cut show exactly which pixels were taken.
    for (std::uint8_t i = 0; i < 6; ++i) picture.rgba.insert(picture.rgba.end(), {i, i, i, 255});
    // The rectangle asks for 5 by 5 from 1,1, but only two columns and one row are left there. The
    // first pixel kept is number 1*3+1=4, and the next one is 5.
    WindowPicture cut = cut_region(std::get<WindowPicture>(color_image_to_rgba(picture)), {1, 1, 5, 5});
    EXPECT_EQ(cut.width, 2u);
    EXPECT_EQ(cut.height, 1u);
    EXPECT_EQ(cut.rgba, (std::vector<std::uint8_t>{4, 4, 4, 255, 5, 5, 5, 255}));
}

TEST(Pacing, TypingPrefixesReadingTimeAndFrames) {
    EXPECT_EQ(typing_steps("map"), std::vector<std::string>{"map"});
    // Each prefix ends just before a blank, and the last one is the whole text. A leading or
    // doubled blank therefore gives a step of its own, as the next two checks show.
    EXPECT_EQ(typing_steps("how far is it"), (std::vector<std::string>{"how", "how far", "how far is", "how far is it"}));
    EXPECT_EQ(typing_steps(" a"), (std::vector<std::string>{"", " a"}));
    EXPECT_EQ(typing_steps("a  b"), (std::vector<std::string>{"a", "a ", "a  b"}));
    // The words are numbered so that a prefix tells how far it reaches. 21 words must fit in 14
    // steps, which is 1.5 words a step: rounded up, the steps end at words 2, 3, 5, 6 and so on,
    // and the last at 21.
    std::string words;
    for (int i = 1; i <= 21; ++i) words += (i > 1 ? " w" : "w") + std::to_string(i);
    std::vector<std::string> prefixes = typing_steps(words);
    ASSERT_EQ(prefixes.size(), 14u);
    std::vector<std::size_t> last_words;
    // The digits after the last "w" are the number of the last word in the prefix.
    for (const std::string& p : prefixes) last_words.push_back(std::stoul(p.substr(p.rfind('w') + 1)));
    EXPECT_EQ(last_words, (std::vector<std::size_t>{2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21}));

    // The two longer texts fit one second plus one for every 2.6 words: 1+13/2.6=6 and
    // 1+26/2.6=11. Three words would come to about 2.2 that way, but 2.5 is expected, so short
    // texts get more time.
    EXPECT_FLOAT_EQ(reading_seconds("one two three"), 2.5f);
    EXPECT_FLOAT_EQ(reading_seconds("a b c d e f g h i j k l m"), 6.0f);
    // replace(0, 0, ...) removes nothing and puts the words in front of the 52 blanks, so this
    // also checks that trailing blanks are not counted as words.
    EXPECT_FLOAT_EQ(reading_seconds(std::string(26 * 2, ' ').replace(0, 0, "w w w w w w w w w w w w w w w w w w w w w w w w w w")), 11.0f);

    // 21 frames at 30 a second are 0.7 seconds. At one frame a second the glide still gets a
    // frame, while the shorter tail after a click comes down to none.
    EXPECT_EQ(glide_frames(30), 21u);
    EXPECT_EQ(click_tail_frames(30), 11u);
    EXPECT_EQ(highlight_tail_frames(30), 42u);
    EXPECT_EQ(glide_frames(1), 1u);
    EXPECT_EQ(click_tail_frames(1), 0u);
    EXPECT_EQ(frames_for_seconds(0.5f, 30), 15u);
    EXPECT_EQ(frames_for_seconds(0.0f, 30), 0u);
    // A negative time must give zero, because the count is unsigned and could otherwise come out
    // as a huge number of frames.
    EXPECT_EQ(frames_for_seconds(-1.0f, 30), 0u);
}

TEST(OutputFiles, NamesStayInsideTheOutputFolder) {
    TempDir dir;
    auto path = [&](std::string_view file, bool trusted = false) {
        auto r = output_path(dir.path, file, trusted);
        if (const std::string* e = std::get_if<std::string>(&r)) return *e;
        return std::get<std::filesystem::path>(r).string();
    };
    EXPECT_EQ(path("shots/a.png"), (dir.path / "shots/a.png").string());
    // Asking for the path has a side effect: the folders in front of the file name are made, so
    // the caller can write to it straight away.
    EXPECT_TRUE(std::filesystem::is_directory(dir.path / "shots"));
    // The last name starts inside the folder and climbs out of it, so looking at the first part of
    // a name is not enough.
    for (const char* outside : {"/etc/passwd", "../a.png", "shots/../../a.png"}) {
        EXPECT_EQ(path(outside), "\"" + std::string(outside) +
                                     "\" is outside the output folder: give a file name inside it (--out)");
    }
    // The name "link/a.png" has nothing odd in its spelling. Only following the link shows that it
    // ends up in another folder, and it gets its own message.
    std::filesystem::create_directory_symlink("/tmp", dir.path / "link");
    EXPECT_EQ(path("link/a.png"), "\"link/a.png\" leads outside the output folder: give a file name inside it (--out)");
    EXPECT_EQ(path("/tmp/x.png", true), "/tmp/x.png");  // a name from the command line itself

    std::filesystem::path file = dir.path / "state.json";
    // write_file_whole returns an error text, or nothing when it succeeds, so has_value() being
    // false means the file was written. The second call replaces the content and does not add to
    // it.
    EXPECT_FALSE(write_file_whole(file, "{}\n").has_value());
    EXPECT_EQ(slurp(file), "{}\n");
    EXPECT_FALSE(write_file_whole(file, "[1]\n").has_value());
    EXPECT_EQ(slurp(file), "[1]\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++entries;
    EXPECT_EQ(entries, 3u);  // shots, link, state.json: no temporary file left behind
    // Unlike output_path, write_file_whole makes no folders. A missing one comes back as an error
    // that includes the system's own words.
    std::optional<std::string> error = write_file_whole(dir.path / "missing" / "x" / "y.json", "{}");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No such file or directory"), std::string::npos);
}

// A refused name makes nothing, on either side of a link; and only an
// ordinary, writable file is ever replaced.
TEST(OutputFiles, RefusalsMakeNothingAndOnlyOrdinaryFilesAreReplaced) {
    // The second folder stands for the far side of the link, so the test can look there for
    // folders that should not have been made.
    TempDir out, elsewhere;
    auto write = [](const std::filesystem::path& file) { std::ofstream(file) << "{}"; };
    auto path = [&](std::string_view file, bool trusted = false) {
        auto r = output_path(out.path, file, trusted);
        if (const std::string* e = std::get_if<std::string>(&r)) return *e;
        return std::get<std::filesystem::path>(r).string();
    };
    std::filesystem::create_directory_symlink(elsewhere.path, out.path / "link");
    EXPECT_EQ(path("link/made/deep/x.json"),
              "\"link/made/deep/x.json\" leads outside the output folder: give a file name inside it (--out)");
    // The refusal alone is not enough: "made" and "deep" must not exist either, which means that
    // the link is checked before any folder is created.
    EXPECT_FALSE(std::filesystem::exists(elsewhere.path / "made"));
    // A dangling link cannot be followed: the check fails, and refuses.
    std::filesystem::create_directory_symlink(out.path / "gone", out.path / "dangling");
    EXPECT_NE(path("dangling/a/b.json").find("could not be checked"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(out.path / "gone"));

    std::filesystem::path ro = out.path / "ro.json";
    write(ro);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_EQ(path("ro.json"), "\"ro.json\" is read-only: give the name of a file that may be written (--out)");
    // Opening a pipe for writing can block until someone reads from it, so this name has to be
    // turned down by its file type without being opened.
    ASSERT_EQ(::mkfifo((out.path / "pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(ro, out.path / "file-link");
    // "file-link" leads to the read-only file, yet the expected message is about an ordinary file:
    // the link itself is judged first, not its target.
    for (const char* odd : {"pipe", "file-link", "link"}) {
        EXPECT_EQ(path(odd), "\"" + std::string(odd) +
                                 "\" is not an ordinary file: give the name of a new or ordinary file (--out)");
    }
    // A name from the command line may lie outside the output folder, but the check for an
    // ordinary file still applies to it.
    EXPECT_EQ(path("pipe", true), "\"pipe\" is not an ordinary file: give the name of a new or ordinary file (--out)");
    EXPECT_TRUE(std::filesystem::is_fifo(out.path / "pipe"));

    // An output folder that does not exist yet is made with the file's folders.
    EXPECT_EQ(path("new/x.png"), (out.path / "new/x.png").string());
    // Here the output folder itself is missing, and one call makes both "later" and "shots" below
    // it.
    auto fresh = output_path(out.path / "later", "shots/a.png", false);
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(fresh));
    EXPECT_TRUE(std::filesystem::is_directory(out.path / "later" / "shots"));
    write(out.path / "ok.json");
    EXPECT_EQ(path("ok.json"), (out.path / "ok.json").string());
}

// The lines the reader sends for `input`, as "text" or "text !error", then "END".
std::vector<std::string> read_lines(const std::string& input, std::size_t cap = 16) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    // A pipe holds a limited number of bytes, so writing the 200000-byte line would block until
    // someone reads. The writer gets its own thread and the reader runs on this one.
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < input.size()) {
            // write may take only part of the data, so the loop goes on from where the last call
            // stopped.
            ssize_t n = ::write(fds[1], input.data() + done, input.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
    });
    ControlChannel channel;
    // This returns when the input ends, and that happens only after the writer has closed its end
    // of the pipe. Joining the writer before this call could hang on a long input.
    control_input_reader(fds[0], channel, nullptr, cap);
    writer.join();
    ::close(fds[0]);
    std::vector<std::string> out;
    // try_receive does not wait. That is enough here because the reader has already returned, so
    // whatever it sent is in the channel.
    while (std::optional<ControlInput> in = channel.try_receive()) {
        if (in->kind == ControlInput::Kind::End) {
            out.push_back("END");
        } else {
            out.push_back(in->text + (in->error ? " !" + *in->error : ""));
        }
    }
    return out;
}

TEST(ControlInput, LinesEndingsCapAndEncoding) {
    const std::string too_long = " !the line is longer than 16 bytes (send one action a line; the line was dropped)";
    struct Case {
        std::string input;
        std::vector<std::string> expected;
    };
    // A "\r" is dropped only in front of "\n", so "home\r" at the end of the input keeps it. It
    // does not count towards the cap either: 16 characters followed by "\r\n" still pass. A last
    // line without "\n" is sent too, and empty input gives just the end. The bad byte is replaced
    // by the three bytes of U+FFFD.
    const Case cases[] = {
        {"home\r\nhome", {"home", "home", "END"}},
        {"home\r", {"home\r", "END"}},
        {"\n\n", {"", "", "END"}},
        {"", {"END"}},
        {"0123456789abcdef\r\nok\n", {"0123456789abcdef", "ok", "END"}},
        {std::string(40, 'x') + "\nhome\n", {std::string(16, 'x') + "..." + too_long, "home", "END"}},
        {"bad \xff byte\nhome\n", {"bad \xEF\xBF\xBD byte !the line is not valid UTF-8 (send text in UTF-8)", "home", "END"}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_lines(c.input), c.expected) << c.input;
    // A line far past the cap is cut at the cap on a character boundary.
    std::vector<std::string> long_line = read_lines(std::string(200000, 'y') + "\n", kMaxControlLineBytes);
    ASSERT_EQ(long_line.size(), 2u);
    // With a large cap the text sent along with the error is still short: 80 characters and the
    // three dots, 83 in all.
    EXPECT_EQ(long_line[0].substr(0, 83), std::string(80, 'y') + "...");
}

TEST(ControlInput, AGoneWindowEndsTheReaderWithoutEnd) {
    ControlChannel channel;
    channel.close_receiver();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // Ten bytes fit in the pipe at once, so no writer thread is needed here.
    ASSERT_EQ(::write(fds[1], "home\nhome\n", 10), 10);
    ::close(fds[1]);
    control_input_reader(fds[0], channel, nullptr);
    ::close(fds[0]);
    // Nothing may be left in the channel, not even the End that normally closes the input.
    EXPECT_FALSE(channel.try_receive().has_value());
}

TEST(JsonSteps, ObjectsStringsAndTheirErrors) {
    // step_from_json gives a RunStep or a plain string as its error, where parse_action_json has
    // an ArgError. The return type is written out so that each branch gives a std::string.
    auto step = [](const char* json) -> std::string {
        qv::JsonParseResult parsed = qv::json_parse(json);
        EXPECT_FALSE(parsed.error) << json;
        auto r = step_from_json(parsed.value);
        if (const std::string* e = std::get_if<std::string>(&r)) return "error: " + *e;
        const RunStep& s = std::get<RunStep>(r);
        std::string text = action_text(s.action);
        // The cast cuts off decimals, so only whole seconds of hold can be told apart in these
        // checks.
        if (s.hold) text += " hold " + std::to_string(static_cast<int>(*s.hold));
        if (!s.wait) text += " nowait";
        return text;
    };
    EXPECT_EQ(step("42"), "error: an action is a string or an object {\"action\": ...}");
    EXPECT_EQ(step("{\"say\": \"hi\"}"), "error: the object has no \"action\"");
    EXPECT_EQ(step("{\"action\": \"ASK\", \"question\": \"how far\"}"), "ask how far");
    EXPECT_EQ(step("{\"action\": \"home\", \"hold\": 2}"), "home hold 2");
    EXPECT_EQ(step("{\"action\": \"home\", \"hold\": \"2\"}"), "error: \"hold\" is seconds of video, 0 to 600");
    EXPECT_EQ(step("{\"action\": \"ask\", \"wait\": false, \"question\": \"x\"}"), "ask x nowait");
    EXPECT_EQ(step("{\"action\": \"screenshot\", \"file\": \"a b.png\", \"wait\": false}"), "screenshot \"a b.png\"");
    EXPECT_EQ(step("{\"action\": \"set\", \"input\": \"distance\", \"value\": 120, \"unit\": \"km\"}"),
              "set distance 120 km");
    EXPECT_EQ(step("{\"action\": \"open\", \"model\": \"geospatial_analytics\", \"capability\": \"geo_utm_zone\"}"),
              "open geospatial_analytics/geo_utm_zone");
    EXPECT_EQ(step("{\"action\": \"resize\", \"width\": 1600, \"height\": 1000}"), "resize 1600x1000");
    EXPECT_EQ(step("{\"action\": \"record\", \"text\": \"stop\"}"), "record stop");
    // A JSON string is read as a whole action line, so its error is the same as for the typed
    // line.
    EXPECT_EQ(step("\"fly away\""), "error: unknown action \"fly away\" (docs/DESKTOP_AUTOMATION.md lists them)");
}

}  // namespace
}  // namespace desk
