/*
 * Reads textual form descriptions through ReadRootComponent and CreateComponent and checks the
 * components, values, events and errors that come out. Small component and form classes are
 * registered before main runs, with their properties, fields and methods. Some tests let
 * CreateComponent read the description registered with the form; others hand their own text to
 * ReadRootComponent. The recorder component and the order form write to one shared journal, from
 * which the start-up test proves the order of construction, setters, Loaded and OnCreate. The
 * error tests expect a message that starts with the description's name and line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/class_registry.h"
#include "framework/form.h"
#include "framework/detail/form_reader.h"
#include "framework/timer.h"

using vorn::detail::ReadRootComponent;

namespace {

// Shared by all tests in the process and appended to whenever a recorder or an order form is made,
// so a test that compares it must clear it first.
std::vector<std::string> journal;

enum TMode { mdSlow, mdFast };
enum TFlag { flA, flB, flC };

// Only Value goes through a setter that writes to the journal; the other properties are stored by
// the lambdas given at registration.
class TRecorder : public TComponent {
 public:
  explicit TRecorder(TComponent* owner) : TComponent(owner) {
    // The cast gives null for a missing owner or one that is not a form, and the entry then says
    // "unassigned". Looking at the owner's OnCreate here shows whether the form's own properties
    // were read before its first component was made.
    auto* form = dynamic_cast<TForm*>(owner);
    journal.push_back(std::string("made, owner OnCreate ") +
                      (form && form->OnCreate.Assigned() ? "assigned" : "unassigned"));
  }
  // Registered as the setter of Value, so an entry proves that the reader called it instead of
  // writing the field. The suffix tells that the component was still loading at that moment.
  void SetValue(int v) {
    Value = v;
    journal.push_back(Name() + ".Value=" + std::to_string(v) + (IsLoading() ? " loading" : ""));
  }
  // The base class runs first, so IsLoading is asked after it has done its part; the start-up test
  // expects no suffix here.
  void Loaded() override {
    TComponent::Loaded();
    journal.push_back(Name() + ".Loaded" + (IsLoading() ? " loading" : ""));
  }

  int Value = 0;
  std::string Label;
  TMode Mode = mdSlow;
  TSet<TFlag> Flags;
  bool Active = false;
  TNotifyEvent OnFire;
  // Takes an int beside the sender, so a method with the sender alone, such as FormCreate, does
  // not fit it. The WrongMethodSignature case rests on this difference.
  TEvent<TObject*, int> OnPair;
};

class TOrderForm : public TForm {
 public:
  using TForm::TForm;
  void FormCreate(TObject*) { journal.push_back("FormCreate"); }
  void Fire(TObject* sender) { fired = sender; }
  void Pair(TObject*, int n) { paired = n; }
  void Loaded() override {
    TForm::Loaded();
    journal.push_back("form Loaded");
  }

  // The fields start null and are filled by the reader through the registration below. The
  // registered description names only Rec1 and Rec3, so Rec2 and R stay null after
  // CreateComponent, which is no error.
  TRecorder* Rec1 = nullptr;
  TTimer* Rec2 = nullptr;  // a field whose type does not fit a TRecorder
  TRecorder* Rec3 = nullptr;
  TRecorder* R = nullptr;
  TObject* fired = nullptr;
  int paired = 0;
};

// Registered with a method but without fields, so descriptions can give it components of any name.
// The error cases need this: otherwise a missing field could be reported before the mistake under
// test.
class TBareForm : public TForm {
 public:
  using TForm::TForm;
  void FormCreate(TObject*) {}
};

// The value itself does not matter: initialising it runs the lambda during static initialisation,
// so the classes are known before the first test starts.
const bool registered = [] {
  RegisterComponentClass<TRecorder>("TRecorder", "TComponent")
      .Integer("Value", &TRecorder::SetValue)
      .String("Label", [](TRecorder& r, const std::string& s) { r.Label = s; })
      .Enum<TMode>("Mode", [](TRecorder& r, TMode m) { r.Mode = m; }, {{"mdSlow", mdSlow}, {"mdFast", mdFast}})
      .Set<TFlag>("Flags", [](TRecorder& r, TSet<TFlag> f) { r.Flags = f; }, {{"flA", flA}, {"flB", flB}, {"flC", flC}})
      .Boolean("Active", [](TRecorder& r, bool b) { r.Active = b; })
      .Integer("Positive", [](TRecorder&, int v) {
        // Thrown as a plain Exception; the reader turns it into an EReadError that adds the line
        // and the property, as SetterErrorsNameTheLineAndProperty checks.
        if (v <= 0) throw Exception("must be positive");
      })
      .Event("OnFire", &TRecorder::OnFire)
      .Event("OnPair", &TRecorder::OnPair);
  RegisterComponentClass<TOrderForm>("TOrderForm", "TForm")
      .Description(R"(object OrderForm: TOrderForm
  Caption = 'Order'
  OnCreate = FormCreate
  object Rec1: TRecorder
    Value = 1
  end
  object Rec3: TRecorder
    Value = 3
  end
end
)",
                   "order.dfm")
      .Field("Rec1", &TOrderForm::Rec1)
      .Field("Rec2", &TOrderForm::Rec2)
      .Field("Rec3", &TOrderForm::Rec3)
      .Field("R", &TOrderForm::R)
      .Method("FormCreate", &TOrderForm::FormCreate)
      .Method("Fire", &TOrderForm::Fire)
      .Method("Pair", &TOrderForm::Pair);
  RegisterComponentClass<TBareForm>("TBareForm", "TForm").Method("FormCreate", &TBareForm::FormCreate);
  return true;
}();

// Each recorder is made and given its properties before the next one is made. Loaded follows only
// when all are read, form first, and OnCreate comes last, when the whole form is ready for use.
TEST(FormReader, StartUpOrderIsPropertiesWithSettersThenLoadedThenOnCreate) {
  journal.clear();
  auto* form = CreateComponent<TOrderForm>(nullptr);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "made, owner OnCreate assigned",  // the form's own properties come first
                         "Rec1.Value=1 loading",
                         "made, owner OnCreate assigned",
                         "Rec3.Value=3 loading",
                         "form Loaded",
                         "Rec1.Loaded",
                         "Rec3.Loaded",
                         "FormCreate",
                     }));
  EXPECT_EQ(form->Name(), "OrderForm");
  EXPECT_EQ(form->Caption(), "Order");
  ASSERT_NE(form->Rec1, nullptr);
  EXPECT_EQ(form->Rec1->Owner(), form);
  EXPECT_EQ(form->FindComponent("Rec3")->Owner(), form);
  EXPECT_FALSE(form->IsLoading());
  form->Free();
}

TEST(FormReader, ReadsEveryKindOfValue) {
  auto* form = CreateComponent<TOrderForm>(nullptr);
  // CreateComponent has already read the registered description, so its Rec1 and Rec3 are removed
  // to let the next description start from a form without components.
  form->DestroyComponents();
  ReadRootComponent(*form, R"(object OrderForm: TOrderForm
  // a comment line

  Caption = 'It''s ＭＳ Ｐゴシック'
  Font.Height = -12
  Font.Charset = SHIFTJIS_CHARSET
  Color = clBtnFace
  BorderIcons = []
  object R: TRecorder
    Value = $1F
    Label = ''
    Mode = mdFast
    Flags = [flA, flC]
    Active = True
    OnFire = Fire
    OnPair = Pair
  end
end)",
                   "values.dfm");
  EXPECT_EQ(form->Caption(), "It's ＭＳ Ｐゴシック");
  EXPECT_EQ(form->Font.Height, -12);
  EXPECT_EQ(form->Font.Charset, SHIFTJIS_CHARSET);
  EXPECT_EQ(form->Color(), clBtnFace);
  EXPECT_TRUE(form->BorderIcons().Empty());
  auto* r = dynamic_cast<TRecorder*>(form->FindComponent("R"));
  ASSERT_NE(r, nullptr);
  // The dollar sign marks hexadecimal: $1F is 1 * 16 + 15 = 31.
  EXPECT_EQ(r->Value, 31);
  EXPECT_EQ(r->Label, "");
  EXPECT_EQ(r->Mode, mdFast);
  EXPECT_EQ(r->Flags, (TSet<TFlag>{flA, flC}));
  EXPECT_TRUE(r->Active);
  // Calling the events shows that the names in the description were bound to the methods of this
  // very form, arguments included.
  r->OnFire(r);
  EXPECT_EQ(form->fired, r);
  r->OnPair(r, 7);
  EXPECT_EQ(form->paired, 7);
  form->Free();
}

struct BadDescription {
  const char* name;
  const char* body;  // inserted as lines 2.. of "object F: TBareForm"
  int line;
  const char* fragment;
  // Which of the three exception types the reader must throw.
  enum Kind { Parser, ClassNotFound, Read } kind;
};

// GoogleTest finds this overload by the argument's type and prints the case's name instead of its
// raw bytes.
void PrintTo(const BadDescription& c, std::ostream* os) { *os << c.name; }

class FormReaderErrors : public ::testing::TestWithParam<BadDescription> {};

TEST_P(FormReaderErrors, NameTheLine) {
  const BadDescription& c = GetParam();
  TBareForm form(nullptr);
  std::string text = std::string("object F: TBareForm\n") + c.body;
  std::string expected = "bad.dfm(" + std::to_string(c.line) + "): ";
  // rfind with start 0 can match only at the beginning, so the message must open with the file and
  // line, while the fragment may stand anywhere in it.
  auto check = [&](const Exception& e, BadDescription::Kind kind) {
    EXPECT_EQ(c.kind, kind) << e.what();
    EXPECT_EQ(e.Message().rfind(expected, 0), 0u) << e.what();
    EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.what();
  };
  try {
    ReadRootComponent(form, text, "bad.dfm");
    ADD_FAILURE() << "no error for " << c.name;
  } catch (const EParserError& e) {
    check(e, BadDescription::Parser);
  } catch (const EClassNotFound& e) {
    check(e, BadDescription::ClassNotFound);
  } catch (const EReadError& e) {
    check(e, BadDescription::Read);
  }
  // An error does not undo what was read before it: DuplicateName, for one, fails at the second
  // timer when the first already belongs to the form.
  form.DestroyComponents();
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormReaderErrors,
    ::testing::Values(
        BadDescription{"MissingEnd", "  Caption = 'x'\n", 2, "'end' expected", BadDescription::Parser},
        BadDescription{"UnterminatedString", "  Caption = 'x\nend\n", 2, "unterminated string", BadDescription::Parser},
        BadDescription{"NoValue", "  Left =\nend\n", 2, "value expected", BadDescription::Parser},
        BadDescription{"BadNumber", "  Left = 12x\nend\n", 2, "unexpected text", BadDescription::Parser},
        BadDescription{"UnclosedSet", "  BorderIcons = [biMinimize\nend\n", 2, "']' expected", BadDescription::Parser},
        BadDescription{"TextAfterEnd", "end\nend\n", 3, "after the end", BadDescription::Parser},
        BadDescription{"PropertyAfterComponent", "  object A: TTimer\n  end\n  Left = 1\nend\n", 4,
                       "properties come first", BadDescription::Parser},
        BadDescription{"UnknownClass", "  Left = 1\n  object X: TNoSuchThing\n  end\nend\n", 3,
                       "class TNoSuchThing not found", BadDescription::ClassNotFound},
        BadDescription{"UnknownProperty", "  Left = 1\n  Colour = 5\nend\n", 3, "no property Colour",
                       BadDescription::Read},
        BadDescription{"UnknownComponentProperty", "  object T: TTimer\n    Intervall = 5\n  end\nend\n", 3,
                       "TTimer has no property Intervall", BadDescription::Read},
        BadDescription{"UnknownMethod", "  OnCreate = FormCreated\nend\n", 2, "method FormCreated not found",
                       BadDescription::Read},
        BadDescription{"WrongMethodSignature", "  object R: TRecorder\n    OnPair = FormCreate\n  end\nend\n", 3,
                       "does not have the parameters", BadDescription::Read},
        BadDescription{"NotAnEnumMember", "  BorderStyle = bsWobbly\nend\n", 2, "bsWobbly is not a member",
                       BadDescription::Read},
        BadDescription{"NotASetMember", "  BorderIcons = [biSystemMenu, biClose]\nend\n", 2,
                       "biClose is not a member", BadDescription::Read},
        BadDescription{"StringForInteger", "  Left = 'left'\nend\n", 2, "an integer was expected",
                       BadDescription::Read},
        BadDescription{"IntegerForString", "  Caption = 5\nend\n", 2, "a string was expected", BadDescription::Read},
        BadDescription{"NotABoolean", "  OldCreateOrder = Maybe\nend\n", 2, "True or False", BadDescription::Read},
        BadDescription{"DuplicateName", "  object T: TTimer\n  end\n  object T: TTimer\n  end\nend\n", 4,
                       "already exists", BadDescription::Read}),
    [](const ::testing::TestParamInfo<BadDescription>& info) { return std::string(info.param.name); });

// TOrderForm is a registered class, so the refusal comes from its not being the class of the form
// that is being read.
TEST(FormReader, DescriptionOfAnotherClassIsRefused) {
  TBareForm form(nullptr);
  EXPECT_THROW(ReadRootComponent(form, "object F: TOrderForm\nend\n", "other.dfm"), EReadError);
}

TEST(FormReader, FieldOfAnotherTypeIsAnError) {
  auto* form = CreateComponent<TOrderForm>(nullptr);
  form->DestroyComponents();
  try {
    ReadRootComponent(*form, "object OrderForm: TOrderForm\n  object Rec2: TRecorder\n  end\nend\n", "f.dfm");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("f.dfm(2): field Rec2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(form->ComponentCount(), 1);  // made before the error, freed with the form
  form->Free();
}

// The mistake that used to surface as a null pointer in the form's own code, far from the cause.
TEST(FormReader, AComponentWithoutItsFieldIsAnErrorOnAClassThatPublishesFields) {
  auto* form = CreateComponent<TOrderForm>(nullptr);
  form->DestroyComponents();
  try {
    ReadRootComponent(*form, "object OrderForm: TOrderForm\n  Caption = 'x'\n  object Input1: TTimer\n  end\nend\n", "u.dfm");
    FAIL();
  } catch (const EReadError& e) {
    // Compared whole, since the message also spells out the registration call to add.
    EXPECT_EQ(e.Message(),
              "u.dfm(3): component Input1 (TTimer) has no field in TOrderForm's registration; add "
              ".Field(\"Input1\", &TOrderForm::Input1)");
  }
  form->Free();
  // A class that publishes no fields finds its components by name instead.
  TBareForm bare(nullptr);
  ReadRootComponent(bare, "object F: TBareForm\n  object Input1: TTimer\n  end\nend\n", "b.dfm");
  EXPECT_NE(bare.FindComponent("Input1"), nullptr);
  bare.DestroyComponents();
}

TEST(FormReader, SetterErrorsNameTheLineAndProperty) {
  TBareForm form(nullptr);
  try {
    ReadRootComponent(form, "object F: TBareForm\n  object R: TRecorder\n    Positive = -1\n  end\nend\n", "s.dfm");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(e.Message(), "s.dfm(3): error reading R.Positive: must be positive");
  }
  form.DestroyComponents();
}

TEST(FormReader, ClassesAreFoundByNameAndType) {
  TBareForm form(nullptr);
  ReadRootComponent(form, "object F: TBareForm\nend\n", "ok.dfm");
  EXPECT_EQ(form.Name(), "F");
  // The lookup ignores case, while ClassName gives the spelling used at registration.
  auto* cls = FindClass("tbareform");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls->ClassName(), "TBareForm");
  EXPECT_TRUE(cls->InheritsFrom(FindClass("TForm")));
  EXPECT_EQ(form.ClassName(), "TBareForm");
}

}  // namespace
