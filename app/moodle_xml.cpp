/*
 * Writes self-check variants as a Moodle XML question bank, built wholly in memory and returned as
 * one string. ParseRange turns the caller's text into a checked range; QuestionBank walks it,
 * writing a category for each variant and then its tasks as Cloze questions. A question's drawings
 * are SVG texts, put in Base64 into the same field as the HTML that shows them. Text passes
 * through Escaped or Cdata depending on whether it is plain or HTML.
 */
#include "moodle_xml.h"

#include <cstddef>
#include <vector>

#include "epure.h"
#include "epure_svg.h"

namespace moodle {
namespace {

using selfcheck::Kind;
using selfcheck::Task;

std::string Int(int v) { return std::to_string(v); }

// A whole number of at most three digits and nothing else.
std::optional<int> Digits(const std::string& text) {
  // The length limit keeps the value at 999 or less, so the sum below cannot overflow. Refusing
  // empty text is what makes ParseRange reject "5-" and "-5".
  if (text.empty() || text.size() > 3) return std::nullopt;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

using epure::Escaped;

// HTML as an XML text node, as Moodle's own export writes it: in CDATA,
// any "]]>" in it split across two sections.
std::string Cdata(const std::string& html) {
  std::string out = "<![CDATA[";
  std::size_t from = 0;
  // The cut falls after the two brackets, and the search goes on from the ">" that is left.
  // Neither section then holds the full end mark, and the same place is not found twice.
  for (std::size_t at; (at = html.find("]]>", from)) != std::string::npos; from = at + 2)
    out += html.substr(from, at + 2 - from) + "]]><![CDATA[";
  return out + html.substr(from) + "]]>";
}

std::string Base64(const std::string& bytes) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Four characters for every three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size, since size() - 2 would wrap round for fewer than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts to unsigned char matter for UTF-8 text: a byte from 0x80 up in a signed char would
    // spread its sign over the other bits. With v below 2^24 the top index needs no mask.
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], kAlphabet[v >> 6 & 63], kAlphabet[v & 63]};
  }
  // One byte left gives two characters and two "=": "M" is 0x4D, the indices are 19 and 16, the
  // result "TQ==". Two bytes left give three characters and one "=".
  if (i + 1 == bytes.size()) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], '=', '='};
  } else if (i + 2 == bytes.size()) {
    const unsigned v =
        static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += {kAlphabet[v >> 18], kAlphabet[v >> 12 & 63], kAlphabet[v >> 6 & 63], '='};
  }
  return out;
}

// The stable names: "korvex-v1-7-3" for variant 7's third task.
std::string Id(int variant, int number) {
  // The generator's version is part of the name, so tasks of different versions do not share an
  // id. Question also builds the picture file names from it.
  return "korvex-v" + Int(selfcheck::kGeneratorVersion) + "-" + Int(variant) + "-" + Int(number);
}

// A text field with its files: the HTML, then each file it shows.
struct Picture {
  std::string name;
  std::string svg;
};
// `element` goes into the tags as it is and must be a plain tag name. Each picture that the HTML
// shows has to be in `pictures`, under the name that Img was given.
std::string Field(const char* element, const std::string& html,
                  const std::vector<Picture>& pictures) {
  std::string out = "    <" + std::string(element) + " format=\"html\">\n      <text>" +
                    Cdata(html) + "</text>\n";
  for (const Picture& p : pictures)
    out += "      <file name=\"" + Escaped(p.name) + "\" path=\"/\" encoding=\"base64\">" +
           Base64(p.svg) + "</file>\n";
  return out + "    </" + element + ">\n";
}

// A paragraph holding a picture of the sheet's size, its file in the
// same field.
std::string Img(const Picture& picture, const std::string& alt) {
  // Moodle replaces the @@PLUGINFILE@@ mark with the address of the field's own files. The name
  // and the description are escaped once, for HTML; the CDATA section around them needs no second
  // escaping.
  return "<p><img src=\"@@PLUGINFILE@@/" + Escaped(picture.name) + "\" alt=\"" + Escaped(alt) +
         "\" width=\"" + Int(selfcheck::kSheetWidth) + "\" height=\"" +
         Int(selfcheck::kSheetHeight) + "\"></p>\n";
}

// A numerical part of a Cloze question, worth one mark: right within
// `tolerance` of `value`.
std::string Number(int value, int tolerance) {
  return "{1:NUMERICAL:=" + Int(value) + ":" + Int(tolerance) + "}";
}

// On import, the questions that follow go into this category until the next one is named, so it
// has to come before them.
std::string Category(const std::string& path, const std::string& info) {
  return "  <question type=\"category\">\n    <category>\n      <text>" + Escaped(path) +
         "</text>\n    </category>\n    <info format=\"html\">\n      <text>" + Escaped(info) +
         "</text>\n    </info>\n  </question>\n";
}

std::string Question(int variant, int number, const Task& task) {
  const selfcheck::Point& p = task.point;
  const bool reading = task.kind == Kind::ReadPoint;
  const std::string id = Id(variant, number);
  const std::string heading = "Задание " + Int(number) + " из " + Int(selfcheck::kTasks) + ". " +
                              selfcheck::KindTitle(task.kind);
  const std::string point =
      epure::Caption(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
  const std::string seen = selfcheck::ProjectionsText(p);

  // Without the answer, yet complete for a reading task: TaskImage draws A₃ there in any case.
  const Picture drawing{id + ".svg", TaskImage(task, false)};
  std::string text = "<p><strong>" + heading + "</strong></p>\n";
  // The paragraph is left open here; each branch below closes it with its own ending.
  std::string feedback = "<p>Ответ: " + selfcheck::AnswerText(task);
  std::vector<Picture> answer_pictures;
  if (reading) {
    text += Img(drawing, "Эпюр точки A. " + seen) +
            "<p>Найдите координаты точки A по эпюру.</p>\n<p>X = " + Number(p.x, 0) +
            " Y = " + Number(p.y, 0) + " Z = " + Number(p.z, 0) + "</p>\n";
    // The question's drawing is already the whole construction.
    feedback += ", точка " + point + ".</p>\n";
  } else {
    // Has a file name of its own and goes into the feedback field only, so the question itself
    // does not carry the solution.
    const Picture construction{id + "-answer.svg", TaskImage(task, true)};
    text += Img(drawing, "Эпюр точки A без A₃. " + seen) +
            "<p>Постройте третью проекцию A₃ точки A и запишите её место на профильной "
            "плоскости: y — вправо от O, z — вверх. Засчитывается с точностью до " +
            Int(selfcheck::kTolerance) +
            " единиц.</p>\n<p>A₃: y = " + Number(p.y, selfcheck::kTolerance) +
            " z = " + Number(p.z, selfcheck::kTolerance) + "</p>\n";
    feedback +=
        " для " + point +
        ".</p>\n<p>От A₂ линия связи идёт вправо через ось z, от A₁ — вправо до k₀ и "
        "от неё вверх; A₃ там, где они сходятся.</p>\n" +
        Img(construction, "Эпюр точки A с A₃. " + seen + ". " + selfcheck::MarkerText({p.y, p.z}));
    answer_pictures.push_back(construction);
  }
  text += "<p>Ответ — целые числа от 0 до 100.</p>\n";

  return "  <question type=\"cloze\">\n    <name>\n      <text>" +
         Escaped("Вариант " + Int(variant) + ". " + heading) + "</text>\n    </name>\n" +
         Field("questiontext", text, {drawing}) +
         Field("generalfeedback", feedback, answer_pictures) +
         "    <penalty>0.3333333</penalty>\n    <hidden>0</hidden>\n    <idnumber>" + id +
         "</idnumber>\n  </question>\n";
}

}  // namespace

std::optional<Range> ParseRange(const std::string& text) {
  const std::size_t dash = text.find('-');
  const std::optional<int> first = Digits(text.substr(0, dash));
  const std::optional<int> last = dash == std::string::npos ? first : Digits(text.substr(dash + 1));
  // Both numbers are tested for presence before they are compared. "7" gives 7 to 7 and "3-12"
  // gives 3 to 12; "12-3" fails on order, and "1-2-3" because its second part, "2-3", is not all
  // digits.
  if (!first || !last || *first < selfcheck::kFirstVariant || *first > *last ||
      *last > selfcheck::kLastVariant)
    return std::nullopt;
  return Range{*first, *last};
}

std::string TaskImage(const Task& task, bool answer) {
  epure::TaskView view;
  view.a3 = answer || task.kind == Kind::ReadPoint;
  return epure::TaskSvg(selfcheck::TaskDrawing(task.point), view, kImageFonts);
}

// The range is not checked again here; it is expected as ParseRange returns it, with both ends
// included.
std::string QuestionBank(Range range) {
  const std::string version = Int(selfcheck::kGeneratorVersion);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
  xml += "<!-- korvex: «Проверь себя», задания версии " + version + " -->\n";
  xml += Category("$course$/top/korvex",
                  "«Проверь себя»: задания версии " + version +
                      " генератора korvex, в категории на вариант те же десять, что "
                      "показывает окно «Проверь себя» и печатает korvex --answers N.");
  for (int v = range.first; v <= range.last; ++v) {
    xml += Category("$course$/top/korvex/Вариант " + Int(v),
                    "Вариант " + Int(v) + ", задания версии " + version);
    // Starts again for each variant; the id stays unique because it holds the variant as well.
    int number = 0;
    for (const Task& task : selfcheck::MakeSeries(v)) xml += Question(v, ++number, task);
  }
  return xml + "</quiz>\n";
}

}  // namespace moodle
