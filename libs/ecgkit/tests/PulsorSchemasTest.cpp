// The analysis's message schemas: every file, message, field number, name, type and label as the
// library's readers and validation files rely on them, and what the text format shows of them.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pulsor-ai/af-algorithm/af_result.pb.h"
#include "pulsor-ai/beat-detector/qrs_derived_features.pb.h"
#include "pulsor-ai/explanation/explanation.pb.h"
#include "pulsor-ai/filters/filter_result.pb.h"
#include "pulsor-ai/noise-model/noise_features.pb.h"
#include "pulsor-ai/nsr-model/hrv_features.pb.h"
#include "pulsor-ai/nsr-model/nsr_features.pb.h"
#include "pulsor-ai/nsr-model/rr_stats.pb.h"
#include "pulsor-ai/nsr-model/stats.pb.h"
#include "pulsor-ai/validation/numerical_features.pb.h"

namespace ritmova::testing::pulsorschemas {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::DescriptorPool;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// One field: number, name, type ("float", "int32", ..., or the message or enum's full name) and
// whether it is repeated.
struct Field {
  // Compared with the field at the same position in the descriptor, so the rows of a message must
  // stand in the order its fields are declared.
  int number;
  std::string name;
  // Spelled as typeOf() returns it: message and enum types carry the package and any enclosing
  // message, as in "pulsor_ai.AFResult.AFResultCode".
  std::string type;
  // Rows for singular fields leave this initializer out, so a fourth value in a row marks a
  // repeated field.
  bool repeated = false;
};

// One top-level message. The name is written without its package, since the test puts "pulsor_ai."
// in front of it; types inside the field rows are written in full.
struct Message {
  std::string name;
  std::vector<Field> fields;
};

// One .proto file with its direct imports and top-level messages. Both lists are compared by
// index, so they follow the order of the declarations in the .proto file, not an alphabetical one.
struct Schema {
  std::string file;
  std::vector<std::string> imports;
  std::vector<Message> messages;
};

// Builds the rows of a message whose fields are all singular doubles, numbering them from 1 by
// position. For NoiseFeatures, "good_beats_rate" becomes field 1 and "ave_range", the ninth name,
// field 9. A name inserted or removed in the middle shifts the number of each one after it, so a
// new field belongs at the end of the list.
std::vector<Field> doubles(const std::vector<std::string>& names) {
  std::vector<Field> out;
  for (size_t i = 0; i < names.size(); ++i)
    out.push_back({static_cast<int>(i) + 1, names[i], "double"});
  return out;
}

// The table is built on the first call and shared by reference afterwards, so callers must not
// expect a fresh copy.
const std::vector<Schema>& schemas() {
  // A map field appears here as what the descriptor reports: a repeated field whose type is a
  // nested entry message, as with "pulsor_ai.FilterResult.HeartRateUpdatesEntry". The entry
  // message gets no row of its own, because only top-level messages are listed. NSRFeatures relies
  // on doubles() for its 51 numbers, from "avnn" at 1 to "ar_coeff4" at 51, so the order of those
  // names is part of the wire format.
  static const std::vector<Schema> all = {
      {"pulsor-ai/explanation/explanation.proto",
       {},
       {{"Explanation",
         {{1, "statement", "string"}, {2, "reasons", "pulsor_ai.Explanation", true}}}}},
      {"pulsor-ai/af-algorithm/af_result.proto",
       {"pulsor-ai/explanation/explanation.proto"},
       {{"AFDebug",
         {{1, "beats_r", "int32", true},
          {2, "mean_hr", "float"},
          {3, "median_hr", "int32"},
          {4, "qtc", "float"},
          {5, "pr", "float"},
          {6, "qs", "float"},
          {7, "beats_rg", "int32", true},
          {8, "index_win", "int32"},
          {9, "signal_yf", "float", true},
          {10, "good_intervals", "int32", true},
          {11, "af_intervals", "int32", true},
          {12, "beat_average_b", "float", true},
          {13, "beat_average", "float", true},
          {14, "index_wp", "int32"},
          {15, "pwave_prob", "float"},
          {16, "pwave_amp", "float"},
          {17, "sl", "int32"},
          {18, "sr", "int32"},
          {19, "st", "int32"},
          {20, "sp", "int32"},
          {21, "af_features", "pulsor_ai.AFDebugFeatures"},
          {22, "size_good_intervals", "float"},
          {23, "noise_qtc", "float"},
          {24, "noise_pr", "float"},
          {25, "noise_qs", "float"}}},
        {"AFDebugFeatures",
         {{1, "dtb", "float", true},
          {2, "beat_af_processed", "int32", true},
          {3, "af1", "float"},
          {4, "af2", "float"},
          {5, "af3", "float"},
          {6, "af4", "float"},
          {7, "turning_count_portion", "float"},
          {8, "misc_params", "float", true}}},
        {"AFSignalInfo",
         {{1, "heart_rate", "float"},
          {2, "inverted", "bool"},
          {3, "good_qrs", "int32", true},
          {4, "good_beats", "int32", true},
          {5, "corr_qrs", "int32", true}}},
        {"DetectAFResult",
         {{1, "af_detected", "bool"},
          {2, "good_data", "bool"},
          {3, "rr_variability_param", "float"},
          {4, "debug", "pulsor_ai.AFDebugFeatures"},
          {5, "explanation", "pulsor_ai.Explanation"}}},
        {"AFResult",
         {{1, "result_code", "pulsor_ai.AFResult.AFResultCode"},
          {2, "quality", "pulsor_ai.AFResult.AFDataQuality"},
          {3, "af_detected", "bool"},
          {4, "signal_info", "pulsor_ai.AFSignalInfo"},
          {5, "debug", "pulsor_ai.AFDebug"},
          {6, "explanation", "pulsor_ai.Explanation"}}}}},
      {"pulsor-ai/filters/filter_result.proto",
       {},
       {{"HeartRateUpdate",
         {{1, "valid", "bool"}, {2, "heart_rate", "int32"}, {3, "delay", "int32"}}},
        {"FilterResult",
         {{1, "filtered_samples", "double", true},
          {2, "heart_rate_updates", "pulsor_ai.FilterResult.HeartRateUpdatesEntry", true}}}}},
      {"pulsor-ai/nsr-model/stats.proto",
       {},
       {{"Stats",
         {{1, "mean", "float"},
          {2, "median", "float"},
          {3, "std", "float"},
          {4, "min", "float"},
          {5, "max", "float"}}}}},
      {"pulsor-ai/nsr-model/rr_stats.proto",
       {},
       {{"LocalRRStats",
         {{1, "win_len", "int32"},
          {2, "rr_local_mean_std", "float"},
          {3, "rr_local_max_std", "float"}}}}},
      {"pulsor-ai/nsr-model/hrv_features.proto",
       {},
       {{"HRVFeatures",
         {{1, "sdnn", "float"},
          {2, "sdsd", "float"},
          {3, "rmssd", "float"},
          {4, "avnn", "float"},
          {5, "rr_intervals", "float", true}}}}},
      {"pulsor-ai/validation/numerical_features.proto",
       {"pulsor-ai/af-algorithm/af_result.proto", "pulsor-ai/noise-model/noise_features.proto",
        "pulsor-ai/nsr-model/nsr_features.proto"},
       {{"NumericalFeatures",
         {{1, "noise_features", "pulsor_ai.NoiseFeatures"},
          {2, "nsr_features", "pulsor_ai.NSRFeatures"},
          {3, "af_result", "pulsor_ai.AFResult"},
          {4, "determination", "int32"},
          {5, "heart_rate", "double"}}}}},
      {"pulsor-ai/noise-model/noise_features.proto",
       {},
       {{"NoiseFeatures",
         doubles({"good_beats_rate", "good_beats_count", "noise_qtc", "noise_pr", "noise_qs",
                  "af_detect_quality", "ave_beat_size", "ave_std", "ave_range"})}}},
      {"pulsor-ai/nsr-model/nsr_features.proto",
       {},
       {{"NSRFeatures", doubles({"avnn",
                                 "sdsd",
                                 "sdnn",
                                 "rmssd",
                                 "ibpm_std",
                                 "ibpm_mean",
                                 "ibpm_median",
                                 "ibpm_max",
                                 "ibpm_min",
                                 "rr_abs_diff_mean",
                                 "rr_abs_diff_median",
                                 "rr_abs_diff_std",
                                 "rr_abs_diff_max",
                                 "rr_abs_diff_min",
                                 "rr_ratio_mean",
                                 "rr_ratio_median",
                                 "rr_ratio_std",
                                 "rr_ratio_max",
                                 "rr_ratio_min",
                                 "rr_local_mean_std",
                                 "rr_local_max_std",
                                 "hr",
                                 "qtc",
                                 "pr",
                                 "qs",
                                 "af1",
                                 "af2",
                                 "af3",
                                 "af4",
                                 "turning_count_portion",
                                 "pwave_prob",
                                 "pwave_amp",
                                 "ave_beat_length",
                                 "ave_beat_std",
                                 "ave_beat_min",
                                 "ave_beat_max",
                                 "ave_beat_range",
                                 "good_beats_count",
                                 "good_beats_rate",
                                 "r_peak",
                                 "p_wave_area",
                                 "p_wave_area_pr_ratio",
                                 "p_wave_onset_maximum_duration",
                                 "p_wave_om_duration_ave_beat_ratio",
                                 "p_wave_om_duration_pr_ratio",
                                 "pr_ave_beat_ratio",
                                 "r_peak_p_wave_amp_ratio",
                                 "ar_coeff1",
                                 "ar_coeff2",
                                 "ar_coeff3",
                                 "ar_coeff4"})}}},
      {"pulsor-ai/beat-detector/qrs_derived_features.proto",
       {},
       {{"QRSDerivedFeatures",
         {{1, "r_peak", "float"},
          {2, "r_peak_p_wave_amp_ratio", "float"},
          {3, "p_wave_area", "float"},
          {4, "p_wave_area_pr_ratio", "float"},
          {5, "p_wave_onset_maximum_duration", "float"},
          {6, "p_wave_om_duration_pr_ratio", "float"},
          {7, "p_wave_om_duration_ave_beat_ratio", "float"},
          {8, "pr_ave_beat_ratio", "float"},
          {9, "qrs_width_pr_ratio", "float"},
          {10, "qrs_width_st_duration_ratio", "float"},
          {11, "ave_beat_length", "float"},
          {12, "ave_beat_max", "float"},
          {13, "ave_beat_min", "float"},
          {14, "ave_beat_std", "float"},
          {15, "ave_beat_range", "float"},
          {16, "is_afib", "bool"},
          {17, "is_too_few_beats", "bool"},
          {18, "time_vector", "float", true}}}}},
  };
  return all;
}

// Gives the text that Field::type is compared with. type_name() would say just "message" or "enum"
// for such fields, so the full name of the referenced type is taken first; both accessors return
// null for a field of another kind, which lets scalars fall through to "float", "int32" and the
// like.
std::string typeOf(const FieldDescriptor* field) {
  if (field->message_type() != nullptr)
    return field->message_type()->full_name();
  if (field->enum_type() != nullptr)
    return field->enum_type()->full_name();
  return field->type_name();
}

TEST(PulsorSchemas, EveryFileMessageAndFieldAsTheReadersRelyOnThem) {
  // The generated pool holds the files whose generated code is linked into this binary, looked up
  // by the path given to the protobuf compiler. The directory part of Schema::file is therefore
  // checked too, not just the file name.
  const DescriptorPool* pool = DescriptorPool::generated_pool();
  for (const Schema& schema : schemas()) {
    // The failure messages below name the message and field at most, so the trace adds the file
    // they belong to.
    SCOPED_TRACE(schema.file);
    const FileDescriptor* file = pool->FindFileByName(schema.file);
    // The pointer is used right after this, so the test has to stop here. A failed ASSERT leaves
    // the whole test function, which means the schemas later in the table are not looked at in
    // that run.
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->package(), "pulsor_ai");
    // The other tests lean on proto3 rules: zero scalars are left out of the output, and repeated
    // numbers are packed unless the field says otherwise.
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO3);
    // Stops on a count mismatch, because the loop below uses the same index for both lists and
    // would otherwise read past the end of schema.imports.
    ASSERT_EQ(file->dependency_count(), static_cast<int>(schema.imports.size()));
    for (int i = 0; i < file->dependency_count(); ++i)
      EXPECT_EQ(file->dependency(i)->name(), schema.imports[i]);
    // Counts top-level messages only, so the entry type nested in FilterResult does not add to the
    // two that its file declares.
    ASSERT_EQ(file->message_type_count(), static_cast<int>(schema.messages.size()));
    for (size_t m = 0; m < schema.messages.size(); ++m) {
      const Message& expected = schema.messages[m];
      const Descriptor* message = file->message_type(static_cast<int>(m));
      EXPECT_EQ(message->full_name(), "pulsor_ai." + expected.name);
      ASSERT_EQ(message->field_count(), static_cast<int>(expected.fields.size())) << expected.name;
      // A proto3 field marked "optional" is held in a synthetic oneof that this count includes.
      // Zero therefore rules out explicit presence for scalars as well as ordinary oneofs.
      EXPECT_EQ(message->oneof_decl_count(), 0);
      for (size_t f = 0; f < expected.fields.size(); ++f) {
        // field() takes the position in the declaration, not the field number. Moving a field
        // within the .proto file fails here even when its number is kept and the wire format is
        // unchanged.
        const FieldDescriptor* field = message->field(static_cast<int>(f));
        const Field& want = expected.fields[f];
        EXPECT_EQ(field->number(), want.number) << expected.name << "." << want.name;
        EXPECT_EQ(field->name(), want.name) << expected.name << " field " << want.number;
        EXPECT_EQ(typeOf(field), want.type) << expected.name << "." << want.name;
        EXPECT_EQ(field->is_repeated(), want.repeated) << expected.name << "." << want.name;
        // Only repeated numbers, bools and enums can be packed. "beats_r" is checked, for example,
        // while "reasons" holds messages and is skipped. A [packed = false] option would change
        // the bytes written and is caught here.
        if (field->is_repeated() && field->is_packable()) {
          EXPECT_TRUE(field->is_packed()) << expected.name << "." << want.name;
        }
      }
    }
  }
}

TEST(PulsorSchemas, EnumsAndTheMapEntry) {
  const auto* code = pulsor_ai::AFResult_AFResultCode_descriptor();
  ASSERT_EQ(code->value_count(), 2);
  // Value 0 is what an unset enum field reads as in proto3, so a result whose code was never set
  // reads as AF_VALID.
  EXPECT_EQ(code->FindValueByNumber(0)->name(), "AF_VALID");
  EXPECT_EQ(code->FindValueByNumber(1)->name(), "AF_INVALID_FEW_BEATS");
  const auto* quality = pulsor_ai::AFResult_AFDataQuality_descriptor();
  // The position in this list is the enum number, as the loop below looks each name up by its
  // index.
  const std::vector<std::string> names = {
      "AF_QUALITY_NORMAL", "AF_QUALITY_FEW_CORR_QRS", "AF_QUALITY_FEW_CORR_INTERVALS",
      "AF_QUALITY_FEW_CORR_BEATS", "AF_QUALITY_FEW_AF_INTERVALS"};
  ASSERT_EQ(quality->value_count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(quality->FindValueByNumber(i)->name(), names[i]);
  // A proto3 enum field can hold a number that has no declared value, so readers need IsValid to
  // tell them apart. The pairs test both sides of the upper edge: 1 and 2 for the code, 4 and 5
  // for the quality.
  EXPECT_TRUE(pulsor_ai::AFResult_AFResultCode_IsValid(1));
  EXPECT_FALSE(pulsor_ai::AFResult_AFResultCode_IsValid(2));
  EXPECT_TRUE(pulsor_ai::AFResult_AFDataQuality_IsValid(4));
  EXPECT_FALSE(pulsor_ai::AFResult_AFDataQuality_IsValid(5));

  // The index counts from zero, so field(1) is the second declared field, heart_rate_updates,
  // whose number is 2. Protobuf generates its entry type with the key as the first field and the
  // value as the second.
  const Descriptor* entry = pulsor_ai::FilterResult::descriptor()->field(1)->message_type();
  // The schema table sees a map and a plain repeated message alike; is_map() is what separates
  // them.
  ASSERT_TRUE(pulsor_ai::FilterResult::descriptor()->field(1)->is_map());
  EXPECT_EQ(entry->field(0)->name(), "key");
  // An integer key is what makes the entries sort by number in the text form, with 299 ahead of
  // 600.
  EXPECT_EQ(entry->field(0)->type(), FieldDescriptor::TYPE_INT32);
  EXPECT_EQ(entry->field(1)->name(), "value");
  EXPECT_EQ(entry->field(1)->message_type()->full_name(), "pulsor_ai.HeartRateUpdate");
}

// Uses the default multi-line form, with two more spaces for each level of nesting. The expected
// strings below spell out those spaces and line ends exactly.
std::string text(const google::protobuf::Message& message) {
  std::string out;
  google::protobuf::TextFormat::PrintToString(message, &out);
  return out;
}

TEST(PulsorSchemas, TextFormOfResults) {
  // An empty message has empty wire and text forms.
  pulsor_ai::Explanation empty;
  EXPECT_EQ(empty.ByteSizeLong(), 0u);
  EXPECT_EQ(text(empty), "");

  // A valid, normal-quality result shows neither its code nor its quality.
  pulsor_ai::AFResult valid;
  // Both enum values are number 0, and setting a proto3 scalar without presence to zero equals
  // never setting it. The text cannot show whether a writer set them.
  valid.set_result_code(pulsor_ai::AFResult::AF_VALID);
  valid.set_quality(pulsor_ai::AFResult::AF_QUALITY_NORMAL);
  valid.set_af_detected(true);
  // mutable_debug() creates the submessage, and submessages do keep presence, so the debug block
  // is printed while the zero fields inside it stay hidden.
  valid.mutable_debug()->set_median_hr(72);
  EXPECT_EQ(text(valid), "af_detected: true\ndebug {\n  median_hr: 72\n}\n");

  // Quality 3 prints by its name and parses back.
  pulsor_ai::AFResult beats;
  beats.set_quality(pulsor_ai::AFResult::AF_QUALITY_FEW_CORR_BEATS);
  EXPECT_EQ(text(beats), "quality: AF_QUALITY_FEW_CORR_BEATS\n");
  pulsor_ai::AFResult parsed;
  ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(text(beats), &parsed));
  // The plain enum converts to int, so this pins the number behind the name that was parsed.
  EXPECT_EQ(parsed.quality(), 3);

  // Map entries print in ascending key order, zero fields left out.
  pulsor_ai::FilterResult filtered;
  filtered.add_filtered_samples(0.5);
  // The delay of "early" is left at zero so that its entry shows the omission, while "late" prints
  // all three fields.
  pulsor_ai::HeartRateUpdate late, early;
  late.set_valid(true);
  late.set_heart_rate(61);
  late.set_delay(12);
  early.set_valid(true);
  early.set_heart_rate(60);
  (*filtered.mutable_heart_rate_updates())[600].CopyFrom(late);
  (*filtered.mutable_heart_rate_updates())[299].CopyFrom(early);
  // Key 600 was inserted before 299, so the expected order cannot come from insertion. The text
  // printer sorts the keys; the binary form gives no such promise by default.
  EXPECT_EQ(
      text(filtered),
      "filtered_samples: 0.5\n"
      "heart_rate_updates {\n  key: 299\n  value {\n    valid: true\n    heart_rate: 60\n  }\n}\n"
      "heart_rate_updates {\n  key: 600\n  value {\n    valid: true\n    heart_rate: 61\n"
      "    delay: 12\n  }\n}\n");
}

// Explanations nest within themselves, so a copy has to take the whole tree below it, and the
// order of the reasons is the order in which they were added.
TEST(PulsorSchemas, ReasonsKeepTheirOrderAndCopiesAreIndependent) {
  pulsor_ai::Explanation source;
  source.set_statement("AF detected (detectAF)");
  for (const char* reason : {"Beats detected 40 >= 35", "af_thesis 0.200 > 0.060"})
    source.add_reasons()->set_statement(reason);
  pulsor_ai::Explanation tree;
  // add_reasons() appends an empty element owned by the tree, and CopyFrom fills it with a deep
  // copy, including the two nested reasons.
  tree.add_reasons()->CopyFrom(source);
  // The source is altered in two ways after the copy: one child gets another text, then both are
  // removed. If the children were shared, the tree would show "changed" or hold no reasons.
  source.mutable_reasons(0)->set_statement("changed");
  source.clear_reasons();
  // The size is asserted because the next two lines index the list, which must not be done out of
  // range.
  ASSERT_EQ(tree.reasons(0).reasons_size(), 2);
  EXPECT_EQ(tree.reasons(0).reasons(0).statement(), "Beats detected 40 >= 35");
  EXPECT_EQ(tree.reasons(0).reasons(1).statement(), "af_thesis 0.200 > 0.060");
  // Clearing and adding again must start over at index 0 with an empty element. Protobuf may reuse
  // cleared elements, so the old statement and nested reasons must not come back with them.
  tree.clear_reasons();
  tree.add_reasons()->set_statement("only");
  ASSERT_EQ(tree.reasons_size(), 1);
  EXPECT_EQ(tree.reasons(0).statement(), "only");
}

}  // namespace
}  // namespace ritmova::testing::pulsorschemas
