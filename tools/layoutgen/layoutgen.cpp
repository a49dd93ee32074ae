// layoutgen: turns one layout XML file into a generated view class (header and source).
//
//   layoutgen --xml FILE --class CLASS.PATH --header OUT.h --source OUT.cpp --display NAME
//             [--root DIR=PREFIX]...
//
// The class gets one public field per `var` of the layout, registers the class of every `runtime`
// path the layout names, and carries the layout text. A runtime path is looked up under the roots
// (PREFIX is the class-path prefix the root stands for, possibly empty); a path that names no layout
// is reported here and left unregistered, so the builder reports it again and builds a Box instead.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Root {
  std::string dir;
  // An empty prefix matches each class path; otherwise only paths below that package are looked up
  // in this root.
  std::string prefix;
};

struct Options {
  // display serves only messages and the banner in the generated files; the layout itself is read
  // from xml.
  std::string xml, classPath, header, source, display;
  std::vector<Root> roots;
};

struct Field {
  std::string name;
  // Written out as it goes into the generated header, fully qualified with a leading "::".
  std::string type;
  std::string tag;  // for messages
};

// Serves two rules: a keyword is refused as a class or var name, but as a package name it is kept
// and gets an underscore through cxxPart.
const std::set<std::string> kKeywords = {
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
    "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
    "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
    "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "float", "for",
    "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register", "reinterpret_cast",
    "requires", "return", "short", "signed", "sizeof", "static", "static_assert", "static_cast", "struct",
    "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef", "typeid", "typename",
    "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq"};

bool isIdentifier(const std::string& s) {
  if (s.empty() || kKeywords.count(s)) return false;
  // The cast matters because isalpha and isalnum are undefined for negative char values, which
  // UTF-8 bytes can be.
  if (!(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Empty pieces are kept, so "a..b" gives three parts and an empty text gives one empty part.
// validClassPath relies on this to turn down such paths.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

/// A package name that is a C++ keyword ("friend") takes a trailing underscore in C++ names only; the class
/// path keeps it as it stands.
std::string cxxPart(const std::string& part) { return kKeywords.count(part) ? part + "_" : part; }

// Packages may be keywords, but the class name may not: "tarvek.friend.MailUI" passes and
// "tarvek.friend" fails.
bool validClassPath(const std::string& path) {
  auto parts = split(path, '.');
  return !parts.empty() && isIdentifier(parts.back()) &&
         std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return isIdentifier(cxxPart(p)); });
}

/// "tarvek.module.mail.MailUI" → "::tarvek::module::mail::MailUI".
std::string cxxName(const std::string& classPath) {
  std::string out;
  for (auto& p : split(classPath, '.')) out += "::" + cxxPart(p);
  return out;
}

/// Where the generated header of a class path lives under the include root; the game's own root
/// package is left out so that layouts/module/mail/MailUI.xml gives layouts/module/mail/MailUI.h.
std::string includePath(const std::string& classPath) {
  std::string p = classPath;
  // 7 is the length of "tarvek."; a path outside that package keeps all its parts.
  if (p.rfind("tarvek.", 0) == 0) p = p.substr(7);
  std::replace(p.begin(), p.end(), '.', '/');
  return "layouts/" + p + ".h";
}

/// The layout file of a class path under one of the roots, or empty.
std::string findLayout(const std::vector<Root>& roots, const std::string& classPath) {
  // Roots are tried in command-line order and the first existing file wins. With prefix "tarvek",
  // "tarvek.mail.MailUI" is looked up as mail/MailUI.xml in that root. The dot added to the prefix
  // keeps "tarvekx.MailUI" from matching.
  for (const Root& r : roots) {
    std::string rest;
    if (r.prefix.empty()) rest = classPath;
    else if (classPath.rfind(r.prefix + ".", 0) == 0) rest = classPath.substr(r.prefix.size() + 1);
    else continue;
    std::replace(rest.begin(), rest.end(), '.', '/');
    fs::path f = fs::path(r.dir) / (rest + ".xml");
    if (fs::exists(f)) return f.string();
  }
  return "";
}

// A raw string ends at the first ")", delimiter and quote. If the text contains )LAYOUT" the
// delimiter becomes LAYOUT0, then LAYOUT1 and so on, until none clashes.
std::string rawDelimiter(const std::string& text) {
  std::string d = "LAYOUT";
  for (int i = 0; text.find(")" + d + "\"") != std::string::npos; ++i) d = "LAYOUT" + std::to_string(i);
  return d;
}

/// Writes the file only when its content changed, so unchanged layouts rebuild nothing.
bool writeIfChanged(const std::string& path, const std::string& content) {
  {
    // The reader lives in its own block so that the file is closed before it is opened again for
    // truncation.
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      // Returning without opening the file for writing leaves its timestamp alone, which is what
      // keeps a build from compiling it again.
      if (ss.str() == content) return true;
    }
  }
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

// Returns 1 so that callers can report and leave with the exit status in one statement.
int fail(const std::string& where, const std::string& msg) {
  std::cerr << where << ": error: " << msg << "\n";
  return 1;
}

// Reads and parses the layout, collects fields and runtime classes in one walk, builds both
// outputs in memory and writes them last. A faulty layout therefore never leaves one new file
// beside an old one.
int run(const Options& o) {
  std::ifstream in(o.xml, std::ios::binary);
  if (!in) return fail(o.display, "cannot read the layout");
  std::stringstream ss;
  ss << in.rdbuf();
  // Kept unchanged to the end: the parser's offsets are turned into lines by counting in it, and
  // it is embedded as it stands in the source.
  const std::string text = ss.str();

  if (!validClassPath(o.classPath)) return fail(o.display, "the file path gives no valid class path: " + o.classPath);

  pugi::xml_document doc;
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    // Turn the byte offset into a line so the message points at the spot.
    size_t line = 1 + std::count(text.begin(), text.begin() + std::min<size_t>(parsed.offset, text.size()), '\n');
    return fail(o.display + ":" + std::to_string(line), parsed.description());
  }
  pugi::xml_node root = doc.document_element();
  if (!root) return fail(o.display, "the layout has no root element");

  auto parts = split(o.classPath, '.');
  const std::string className = parts.back();
  parts.pop_back();
  std::string ns;
  // Only the packages go into the namespace, each through cxxPart: "tarvek.friend.MailUI" gives
  // tarvek::friend_.
  for (size_t i = 0; i < parts.size(); ++i) ns += (i ? "::" : "") + cxxPart(parts[i]);

  std::vector<Field> fields;
  // Position in fields by name, so that a repeated var can be reported with the tag that used it
  // first.
  std::map<std::string, size_t> fieldIndex;
  std::vector<std::string> runtimes;  // registered class paths, in order of first use
  std::set<std::string> includes;     // headers of runtime classes that fields need
  // Headers of all runtime classes found, needed by the source for registering them even where no
  // field has their type.
  std::set<std::string> registerIncludes;
  // Counted rather than returned at once, so that one run reports each bad var in the layout.
  int errors = 0;
  bool warned = false;

  auto lineOf = [&](const pugi::xml_node& n) {
    // The offset is negative when the parser has none for the node; the message then names the
    // file without a line.
    ptrdiff_t off = n.offset_debug();
    if (off < 0) return o.display;
    return o.display + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + off, '\n'));
  };

  // Every element below the root, in document order.
  std::vector<pugi::xml_node> stack;
  // Children are pushed last to first so that the first one is popped next, which gives document
  // order and so fixes the order of fields and registrations. The root isn't pushed, so a var or
  // runtime on it is not looked at.
  for (auto c = root.last_child(); c; c = c.previous_sibling())
    if (c.type() == pugi::node_element) stack.push_back(c);
  while (!stack.empty()) {
    pugi::xml_node n = stack.back();
    stack.pop_back();
    for (auto c = n.last_child(); c; c = c.previous_sibling())
      if (c.type() == pugi::node_element) stack.push_back(c);

    std::string tag = n.name();
    std::string runtime = n.attribute("runtime").value();
    std::string type;
    if (!runtime.empty()) {
      // The path is checked before the lookup because it ends up as a C++ name and an include path
      // in the generated code.
      bool found = validClassPath(runtime) && !findLayout(o.roots, runtime).empty();
      if (found) {
        // The linear search drops repeats while keeping the order of first use, which a set would
        // lose.
        if (std::find(runtimes.begin(), runtimes.end(), runtime) == runtimes.end()) runtimes.push_back(runtime);
        registerIncludes.insert(includePath(runtime));
        type = cxxName(runtime);
      } else {
        std::cerr << lineOf(n) << ": warning: runtime path \"" << runtime << "\" of <" << tag
                  << "> names no layout; the view will build a Box in its place\n";
        warned = true;
        // The field type has to agree with what the builder creates for an unregistered path.
        type = "::ulvar::Box";
      }
    } else {
      // The tool knows no tag classes; the tag is left to the LayoutTag template when the
      // generated header is compiled, so an unknown tag shows up there and not here.
      type = "::ulvar::LayoutTag<\"" + tag + "\">::type";
    }

    pugi::xml_attribute var = n.attribute("var");
    // Stands after the runtime handling because an element without var still needs its class
    // registered.
    if (!var) continue;
    std::string name = var.value();
    // A var is never altered to fit: unlike a package name, a keyword gets no underscore here but
    // counts as an error.
    if (!isIdentifier(name)) {
      std::cerr << lineOf(n) << ": error: var \"" << name << "\" is not a usable field name\n";
      ++errors;
      continue;
    }
    auto it = fieldIndex.find(name);
    if (it != fieldIndex.end()) {
      std::cerr << lineOf(n) << ": error: var \"" << name << "\" is used twice (first on <" << fields[it->second].tag
                << ">)\n";
      ++errors;
      continue;
    }
    // Only a resolved runtime type brings in a layout header of its own; plain tags and the Box
    // substitute don't need one.
    if (!runtime.empty() && type != "::ulvar::Box") includes.insert(includePath(runtime));
    fieldIndex[name] = fields.size();
    fields.push_back({name, type, tag});
  }
  // Comes before any writing, so a rejected layout leaves the earlier outputs as they were.
  if (errors) return 1;
  (void)warned;

  const std::string guardless = "// Generated by layoutgen from " + o.display + "; edit the layout, not this file.\n";
  const std::string rootTag = root.name();
  const std::string base = "::ulvar::LayoutTag<\"" + rootTag + "\">::type";

  std::ostringstream h;
  h << guardless << "#pragma once\n";
  h << "#include \"ulvar/editor/core/LayoutTags.h\"\n";
  for (auto& inc : includes) h << "#include \"" << inc << "\"\n";
  h << "\nnamespace " << ns << " {\n\n";
  h << "class " << className << " : public " << base << " {\n";
  h << "  static_assert(std::is_base_of_v<::ulvar::View, " << base << ">, \"the root of a layout is a view\");\n\n";
  h << "public:\n";
  // Holds the path as given, without the underscores that the namespace may carry.
  h << "  static constexpr const char* kClassPath = \"" << o.classPath << "\";\n";
  h << "  /// The layout text this class builds from.\n";
  h << "  static const char* layoutText();\n";
  h << "  /// The var fields by name.\n";
  h << "  static const ::ulvar::VarTable& vars();\n";
  h << "  const ::ulvar::VarTable* varTable() const override { return &vars(); }\n";
  if (!fields.empty()) h << "\n";
  // The pointers start out null and are set through the bindVar entries of the table written into
  // the source below.
  for (auto& f : fields) h << "  " << f.type << "* " << f.name << " = nullptr;\n";
  h << "\nprotected:\n";
  h << "  void createChildren() override;\n";
  h << "};\n\n";
  h << "}  // namespace " << ns << "\n";

  // Has to be worked out from exactly the text that is embedded below, or the literal could end
  // too early.
  const std::string delim = rawDelimiter(text);
  std::ostringstream s;
  s << guardless;
  s << "#include \"" << includePath(o.classPath) << "\"\n";
  // The class's own header is already included first, so a layout that names itself as runtime
  // gets no second include.
  for (auto& inc : registerIncludes)
    if (inc != includePath(o.classPath)) s << "#include \"" << inc << "\"\n";
  s << "\nnamespace " << ns << " {\n\n";
  s << "namespace {\n";
  s << "const char kLayout[] = R\"" << delim << "(" << text << ")" << delim << "\";\n";
  s << "}  // namespace\n\n";
  s << "const char* " << className << "::layoutText() { return kLayout; }\n\n";
  s << "const ::ulvar::VarTable& " << className << "::vars() {\n";
  if (fields.empty()) {
    s << "  static const ::ulvar::VarTable table;\n";
  } else {
    s << "  static const ::ulvar::VarTable table{\n";
    for (auto& f : fields) {
      // Each entry casts the view to this very class to reach its field, so a table may only be
      // applied to objects of the class it was generated for.
      s << "      {\"" << f.name << "\", [](::ulvar::View& v, ::ulvar::Component* c) { return ::ulvar::bindVar(static_cast<"
        << className << "&>(v)." << f.name << ", c); }},\n";
    }
    s << "  };\n";
  }
  s << "  return table;\n";
  s << "}\n\n";
  s << "void " << className << "::createChildren() {\n";
  // Registration comes before createView in the generated method, since the builder makes a Box
  // for a runtime path that isn't registered.
  for (auto& r : runtimes) s << "  ::ulvar::View::registerView<" << cxxName(r) << ">(\"" << r << "\");\n";
  // The function-local static makes the generated class parse its layout once, at the first view
  // built; later views reuse the parsed nodes.
  s << "  static const ::ulvar::LayoutNode layout = ::ulvar::View::parseLayout(kClassPath, kLayout);\n";
  s << "  createView(layout);\n";
  s << "}\n\n";
  s << "}  // namespace " << ns << "\n";

  if (!writeIfChanged(o.header, h.str())) return fail(o.header, "cannot write");
  if (!writeIfChanged(o.source, s.str())) return fail(o.source, "cannot write");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on through the reference, so the value isn't read as an option in the next round. A
    // missing value gives an empty text, which the check after the loop catches for the four
    // required options.
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--xml") o.xml = next();
    else if (a == "--class") o.classPath = next();
    else if (a == "--header") o.header = next();
    else if (a == "--source") o.source = next();
    else if (a == "--display") o.display = next();
    else if (a == "--root") {
      std::string r = next();
      // Split at the first "=": "layouts=tarvek" gives the directory layouts with prefix tarvek,
      // and "layouts=" an empty prefix. Repeated options add up, and their order is the search
      // order of findLayout.
      auto eq = r.find('=');
      if (eq == std::string::npos) return fail("layoutgen", "--root wants DIR=PREFIX");
      o.roots.push_back({r.substr(0, eq), r.substr(eq + 1)});
    } else {
      return fail("layoutgen", "unknown argument " + a);
    }
  }
  if (o.xml.empty() || o.classPath.empty() || o.header.empty() || o.source.empty())
    return fail("layoutgen", "usage: --xml FILE --class PATH --header OUT.h --source OUT.cpp [--root DIR=PREFIX]...");
  // Set before run, which puts display into its messages and into the banner of both outputs.
  if (o.display.empty()) o.display = o.xml;
  return run(o);
}
