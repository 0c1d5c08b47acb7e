// SPDX-License-Identifier: MIT
#include "sapsim/Condition.h"

#include <algorithm>
#include <vector>

namespace sapsim {

namespace {

// Turns a WHERE text into a tree of nodes and tests rows against it. The Lexer splits the text
// into tokens, the Parser reads them by recursive descent and resolves field names to column
// indexes, and evaluate walks the finished tree for one row. Names and literals are settled while
// parsing, so testing a row needs no lookup by name and no conversion of the literal. An error in
// the text travels as a ParseError from whatever depth it occurs, and Condition::parse turns it
// into nullopt and a message.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

struct Token
{
    enum Type { Ident, String, Number, Compare, Open, Close, End } type = End;
    QString text; // identifiers upper-cased, literals unquoted
    Op op = Op::Eq;
};

struct ParseError
{
    QString message;
};

// Drops trailing spaces, not tabs or leading spaces: "AB  " becomes "AB", and a value of nothing
// but spaces becomes empty. Stored values, character literals and LIKE patterns all pass through
// here, so blank padding makes no difference to a match.
QString trimEnd(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end).toString();
}

// The slash counts as a letter, so a name with a namespace such as /ABC/TAB stays one token.
bool identStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'/';
}

bool identPart(QChar c)
{
    return identStart(c) || c.isDigit();
}

// Reads a condition's text token by token; each kind of token has its reader.
class Lexer
{
public:
    explicit Lexer(const QString &text)
        : m_text(text)
        , m_n(text.size())
    { }

    std::vector<Token> tokens()
    {
        std::vector<Token> tokens;
        while (m_i < m_n) {
            const QChar c = m_text.at(m_i);
            if (c.isSpace())
                ++m_i;
            else
                tokens.push_back(next(c));
        }
        // The End token closes the list even for blank text, so the parser can look at the current
        // token without checking for an empty list.
        tokens.push_back({ Token::End, QString() });
        return tokens;
    }

private:
    Token next(QChar c)
    {
        if (c == u'\'')
            return literal();
        // A minus starts a number only directly before a digit. In "A-5" the name ends at A,
        // because a selector must start like a name, and -5 becomes a number token.
        if (c.isDigit() || (c == u'-' && m_i + 1 < m_n && m_text.at(m_i + 1).isDigit()))
            return number();
        if (identStart(c))
            return word();
        if (c == u'(' || c == u')') {
            ++m_i;
            return { c == u'(' ? Token::Open : Token::Close, QString(c) };
        }
        if (c == u'=' || c == u'<' || c == u'>')
            return comparison(c);
        throw ParseError { QStringLiteral("unexpected character '%1'").arg(c) };
    }

    // 'text', a doubled quote standing for one quote.
    Token literal()
    {
        // m_i stands on the opening quote here. A quote closes the literal only if no second quote
        // follows it, so '' is an empty text and '''' is a single quote.
        QString literal;
        ++m_i;
        while (m_i < m_n) {
            if (m_text.at(m_i) != u'\'') {
                literal += m_text.at(m_i++);
            } else if (m_i + 1 < m_n && m_text.at(m_i + 1) == u'\'') {
                literal += u'\'';
                m_i += 2;
            } else {
                ++m_i;
                return { Token::String, literal };
            }
        }
        throw ParseError { QStringLiteral("literal not closed") };
    }

    Token number()
    {
        // Steps over the first character unseen, since next() has already found it to be a digit
        // or a minus before one. A period is not taken, so "12.5" fails at the period.
        const qsizetype start = m_i++;
        while (m_i < m_n && m_text.at(m_i).isDigit())
            ++m_i;
        return { Token::Number, m_text.mid(start, m_i - start) };
    }

    void skipIdentPart()
    {
        while (m_i < m_n && identPart(m_text.at(m_i)))
            ++m_i;
    }

    // A name, or one of the comparison words EQ NE LT GT LE GE.
    Token word()
    {
        const qsizetype start = m_i;
        skipIdentPart();
        // A component selector (SY-LANGU) belongs to the name.
        while (m_i + 1 < m_n && m_text.at(m_i) == u'-' && identStart(m_text.at(m_i + 1))) {
            ++m_i;
            skipIdentPart();
        }
        // Upper-casing makes keywords, comparison words and field names independent of case.
        // Quoted literals do not come through here and keep theirs.
        const QString word = m_text.mid(start, m_i - start).toUpper();
        static const struct
        {
            const char *word;
            Op op;
        } words[] = { { "EQ", Op::Eq }, { "NE", Op::Ne }, { "LT", Op::Lt }, { "GT", Op::Gt },
            { "LE", Op::Le }, { "GE", Op::Ge } };
        for (const auto &w : words) {
            if (word == QLatin1String(w.word))
                return { Token::Compare, word, w.op };
        }
        return { Token::Ident, word };
    }

    // = < > <> <= >=
    Token comparison(QChar c)
    {
        // Two characters are tried first, otherwise "<=" would be read as "<" followed by "=". At
        // the end of the text mid() yields one character, which matches none of the pairs.
        const QString two = m_text.mid(m_i, 2);
        if (two == u"<>" || two == u"<=" || two == u">=") {
            m_i += 2;
            return { Token::Compare, two, two == u"<>" ? Op::Ne : two == u"<=" ? Op::Le : Op::Ge };
        }
        ++m_i;
        return { Token::Compare, QString(c), c == u'=' ? Op::Eq : c == u'<' ? Op::Lt : Op::Gt };
    }

    const QString &m_text;
    const qsizetype m_n;
    qsizetype m_i = 0;
};

std::vector<Token> tokenize(const QString &text)
{
    return Lexer(text).tokens();
}

} // namespace

// One step of the condition. And and Or hold two or more children, Not holds one, and Compare and
// Like are leaves that use field. The default, Always, is what blank text yields. The type is
// completed here, so the header can hold the tree through a pointer alone.
struct Condition::Node
{
    enum Type { And, Or, Not, Compare, Like, Always } type = Always;
    std::vector<Node> children;
    Op op = Op::Eq;
    int field = -1;
    int otherField = -1; // right-hand field, or -1 for the literal
    QString literal;
    double number = 0;
    bool numeric = false;
};

namespace {

// Recursive descent with one method per level of precedence: OR binds loosest, then AND, then NOT.
// "A = 1 OR B = 2 AND C = 3" thus becomes an Or of the first comparison and an And of the other
// two.
class Parser
{
public:
    Parser(const QString &text, const Structure &table, const QHash<QString, QString> &systemFields)
        : m_tokens(tokenize(text))
        , m_table(table)
        , m_systemFields(systemFields)
    { }

    Condition::Node parseAll()
    {
        if (peek().type == Token::End)
            return {};
        Condition::Node root = parseOr();
        // The grammar stops at the first token it cannot use. Without this check "A = 1 B = 2"
        // would pass as "A = 1" and the rest would be dropped silently.
        if (peek().type != Token::End)
            throw ParseError { QStringLiteral("unexpected \"%1\"").arg(peek().text) };
        return root;
    }

private:
    using Node = Condition::Node;

    const Token &peek() const { return m_tokens[m_at]; }
    // Does not move past the End token, so a text that breaks off gives End again and the caller
    // reports what it expected.
    Token take() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }
    bool takeWord(const char *word)
    {
        if (peek().type == Token::Ident && peek().text == QLatin1String(word)) {
            ++m_at;
            return true;
        }
        return false;
    }
    static bool keyword(const QString &word)
    {
        return word == u"AND" || word == u"OR" || word == u"NOT" || word == u"LIKE";
    }

    // A chain of ANDs (or ORs) is one node with a child each, so that a long
    // condition costs no depth.
    Node combine(Node::Type type, Node left, Node right)
    {
        // With "A OR B OR C" the second call finds left to be an Or already and appends C, giving
        // one node with three children. A parenthesised chain of the same kind on the left is
        // merged too, which leaves the result unchanged.
        if (left.type == type) {
            left.children.push_back(std::move(right));
            return left;
        }
        Node node;
        node.type = type;
        node.children.push_back(std::move(left));
        node.children.push_back(std::move(right));
        return node;
    }

    Node parseOr()
    {
        Node left = parseAnd();
        while (takeWord("OR"))
            left = combine(Node::Or, std::move(left), parseAnd());
        return left;
    }

    Node parseAnd()
    {
        Node left = parseNot();
        while (takeWord("AND"))
            left = combine(Node::And, std::move(left), parseNot());
        return left;
    }

    Node parseNot()
    {
        // Parentheses and NOTs nest; past this depth the text is refused
        // rather than read with ever deeper recursion.
        constexpr int MaxDepth = 100;
        // A predicate counts as a level itself: 99 parentheses around one are accepted, the
        // hundredth is refused.
        if (++m_depth > MaxDepth)
            throw ParseError { QStringLiteral("condition nested more than %1 deep").arg(MaxDepth) };
        // Takes the level back on each way out, so that neighbours do not add up: 200 predicates
        // joined by AND stay at depth 1.
        struct Leave
        {
            int &depth;
            ~Leave() { --depth; }
        } leave { m_depth };
        if (takeWord("NOT")) {
            Node node;
            node.type = Node::Not;
            // Calls itself rather than parseOr, so NOT covers just the next predicate or
            // parenthesis: "NOT A = 1 AND B = 2" negates the first comparison alone.
            node.children.push_back(parseNot());
            return node;
        }
        if (peek().type == Token::Open) {
            take();
            Node inner = parseOr();
            if (take().type != Token::Close)
                throw ParseError { QStringLiteral("missing )") };
            return inner;
        }
        return parsePredicate();
    }

    int fieldIndex(const Token &token) const
    {
        // Refusing keywords here gives "AND = 1" a clear message. It also means that a column
        // named like a keyword cannot be addressed.
        if (token.type != Token::Ident || keyword(token.text))
            throw ParseError { QStringLiteral("field name expected instead of \"%1\"").arg(token.text) };
        const qsizetype index = m_table.indexOf(token.text);
        if (index < 0)
            throw ParseError { QStringLiteral("%1 is no field of %2").arg(token.text, m_table.name) };
        return int(index);
    }

    Node parsePredicate()
    {
        Node node;
        node.field = fieldIndex(take());
        const ScalarType &type = m_table.fields.at(node.field).type;
        // This NOT stands after the field name, as in "A NOT LIKE 'X%'"; a NOT before the field
        // was consumed by parseNot. It is valid before LIKE only.
        bool negated = takeWord("NOT");
        if (takeWord("LIKE")) {
            const Token pattern = take();
            if (pattern.type != Token::String)
                throw ParseError { QStringLiteral("LIKE needs a quoted pattern") };
            if (isNumeric(type.type) || kindOf(type.type) == Kind::Raw)
                throw ParseError { QStringLiteral("LIKE needs a character field") };
            node.type = Node::Like;
            node.literal = trimEnd(pattern.text);
            if (!negated)
                return node;
            // Not is a node of its own, so evaluate needs no negated form of Like.
            Node outer;
            outer.type = Node::Not;
            outer.children.push_back(std::move(node));
            return outer;
        }
        if (negated)
            throw ParseError { QStringLiteral("NOT must be followed by LIKE here") };
        const Token comparison = take();
        if (comparison.type != Token::Compare)
            throw ParseError { QStringLiteral("comparison expected instead of \"%1\"").arg(comparison.text) };
        node.type = Node::Compare;
        node.op = comparison.op;
        const Token right = take();
        // A hyphen in an unquoted name marks a system field; names without one are columns of the
        // table. The lookup uses the upper-cased name, so the keys of m_systemFields must be upper
        // case.
        if (right.type == Token::Ident && right.text.contains(u'-')) {
            const auto value = m_systemFields.constFind(right.text);
            if (value == m_systemFields.constEnd())
                throw ParseError { QStringLiteral("unknown field \"%1\"").arg(right.text) };
            literal(node, type, *value);
            return node;
        }
        if (right.type == Token::Ident) {
            node.otherField = fieldIndex(right);
            // Two columns compare as numbers only if both are numeric. As numbers 10 is greater
            // than 9, as text "10" sorts before "9".
            node.numeric = isNumeric(type.type) && isNumeric(m_table.fields.at(node.otherField).type.type);
            return node;
        }
        if (right.type != Token::String && right.type != Token::Number)
            throw ParseError { QStringLiteral("value expected instead of \"%1\"").arg(right.text) };
        literal(node, type, right.text);
        return node;
    }

    // The literal converted to the field's type, as OpenSQL converts it.
    static void literal(Node &node, const ScalarType &type, const QString &text)
    {
        const Kind kind = kindOf(type.type);
        // Character fields take the text as written, leading blanks included. Other kinds are
        // trimmed on both sides and normalized, and a text that does not fit the type ends the
        // parse with the reason from normalizeInternal.
        if (kind == Kind::CharLike || kind == Kind::String) {
            node.literal = trimEnd(text);
            return;
        }
        QString error;
        const auto value = normalizeInternal(type, text.trimmed(), &error);
        if (!value)
            throw ParseError { error };
        node.literal = *value;
        if (isNumeric(type.type)) {
            node.numeric = true;
            node.number = value->toDouble();
        }
    }

    std::vector<Token> m_tokens;
    size_t m_at = 0;
    int m_depth = 0; // of parentheses and NOTs being read
    const Structure &m_table;
    const QHash<QString, QString> &m_systemFields;
};

template <typename T> bool compare(Op op, const T &a, const T &b)
{
    switch (op) {
    case Op::Eq:
        return a == b;
    case Op::Ne:
        return a != b;
    case Op::Lt:
        return a < b;
    case Op::Gt:
        return a > b;
    case Op::Le:
        return a <= b;
    case Op::Ge:
        return a >= b;
    }
    return false;
}

// The row must hold its values in the field order of the table given to parse, because nodes
// address them by index. And and Or stop at the first child that decides the result.
bool evaluate(const Condition::Node &node, const Row &row)
{
    using Node = Condition::Node;
    switch (node.type) {
    case Node::Always:
        return true;
    case Node::And:
        return std::all_of(node.children.begin(), node.children.end(),
            [&](const Node &child) { return evaluate(child, row); });
    case Node::Or:
        return std::any_of(node.children.begin(), node.children.end(),
            [&](const Node &child) { return evaluate(child, row); });
    case Node::Not:
        return !evaluate(node.children[0], row);
    case Node::Like:
        // The value loses its trailing blanks as the pattern did, so the pattern 'A_' does not
        // match a stored "A ": no character is left for the underscore.
        return likeMatches(trimEnd(row.at(node.field)), node.literal);
    case Node::Compare: {
        const QString &left = row.at(node.field);
        if (node.otherField >= 0) {
            const QString &right = row.at(node.otherField);
            if (node.numeric)
                return compare(node.op, left.toDouble(), right.toDouble());
            return compare(node.op, trimEnd(left), trimEnd(right));
        }
        if (node.numeric)
            return compare(node.op, left.toDouble(), node.number);
        return compare(node.op, trimEnd(left), node.literal);
    }
    }
    return false;
}

} // namespace

std::optional<Condition> Condition::parse(
    const QString &text, const Structure &table, QString *error, const QHash<QString, QString> &systemFields)
{
    try {
        // Must stand inside the try, since the constructor already runs the lexer and can throw.
        Parser parser(text, table, systemFields);
        Condition condition;
        // The tree is constant from here on, and copies of the Condition share it.
        condition.m_root = std::make_shared<const Node>(parser.parseAll());
        return condition;
    } catch (const ParseError &failure) {
        if (error)
            *error = failure.message;
        return std::nullopt;
    }
}

bool Condition::matches(const Row &row) const
{
    return evaluate(*m_root, row);
}

bool likeMatches(QStringView value, QStringView pattern)
{
    // Iterative wildcard matching with backtracking to the last %.
    qsizetype v = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (v < value.size()) {
        // The wildcard is tested before plain equality, so a % in the value cannot use up a % of
        // the pattern. It first stands for nothing; star and resume remember where to come back
        // to.
        if (p < pattern.size() && pattern.at(p) == u'%') {
            star = p++;
            resume = v;
        } else if (p < pattern.size() && (pattern.at(p) == u'_' || pattern.at(p) == value.at(v))) {
            ++v;
            ++p;
        } else if (star >= 0) {
            // Lets the last % swallow one more character and retries. For "ABCABD" against "%ABD"
            // the first try fails at C, resume moves on to 3, and "ABD" then fits. Earlier % need
            // no retry, as their shortest match leaves the most text for the rest.
            p = star + 1;
            v = ++resume;
        } else {
            return false;
        }
    }
    // The value is used up, so what is left of the pattern may consist of % only: "AB" matches
    // "AB%" but not "AB_".
    while (p < pattern.size() && pattern.at(p) == u'%')
        ++p;
    return p == pattern.size();
}

} // namespace sapsim
