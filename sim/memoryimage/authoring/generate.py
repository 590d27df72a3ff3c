# Writes the sample device set: the device-definition folders, the library's memory-map resources
# and the small copies the tests use. Run from anywhere: python3 generate.py
import json, os, shutil, sys
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, HERE)
import bp_monitor, scale, watch, watch_monitor

KINDS = ["SettingReadIndex", "SettingWriteIndex", "VitalDataIndexes", "OtherInfo"]

def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)

def emit(base, model):
    folder = os.path.join(base, "DeviceDefinitionFile", model["category"], model["name"])
    write(os.path.join(folder, model["name"] + ".sys"), model["sys"])
    for kind in KINDS:
        text = json.dumps(model[kind], indent=2) + "\n"
        write(os.path.join(folder, kind + ".json"), text)
        write(os.path.join(base, "memoryMapJson", model["name"],
                           model["name"] + "_" + kind + ".json"), text)

for base, watch_monitors in [
        (os.path.join(ROOT, "resources"), watch_monitor.MODELS),
        (os.path.join(ROOT, "libs", "communication", "tests", "fixtures", "memorymap"),
         watch_monitor.LIBRARY_MODELS)]:
    for model in [bp_monitor.MODEL, scale.MODEL, watch.MODEL] + watch_monitors:
        emit(base, model)
# The pulse-wave monitor ships with the app only; the library's fixtures keep the VBP-200.
emit(os.path.join(ROOT, "resources"), bp_monitor.PPW_MODEL)
print("written")

# Negative fixtures for the tests: copies of the blood-pressure monitor with one defect each.
# Only the folders written here are replaced; fixtures written by hand beside them stay.
import copy
NEG = os.path.join(ROOT, "libs", "communication", "tests", "fixtures", "memorymap", "negative")

def emit_folder(name, model, broken_json=None):
    folder = os.path.join(NEG, name)
    shutil.rmtree(folder, ignore_errors=True)
    write(os.path.join(folder, "device.sys"), model["sys"])
    for kind in KINDS:
        text = json.dumps(model[kind], indent=2) + "\n"
        if broken_json == kind:
            text = text[: len(text) // 2]
        write(os.path.join(folder, kind + ".json"), text)

def variant(sys_edit=None, doc_edit=None):
    m = copy.deepcopy(bp_monitor.MODEL)
    if sys_edit:
        m["sys"] = sys_edit(m["sys"])
    if doc_edit:
        doc_edit(m)
    return m

def drop_section(name):
    def edit(text):
        out, skip = [], False
        for line in text.splitlines():
            if line.startswith("["):
                skip = line == "[" + name + "]"
            if not skip:
                out.append(line)
        return "\n".join(out) + "\n"
    return edit

def strings(m):
    m["OtherInfo"]["formatVersion"] = "1"
    m["VitalDataIndexes"]["vitalDataIndex1"]["userID"] = "1"
    m["SettingReadIndex"]["user1"]["1011"]["value"]["size"] = "2"

def low_max(text):
    return text.replace("index_1_data_pointer_max=49", "index_1_data_pointer_max=3").replace(
        "index_1_data_pointer_min=0", "index_1_data_pointer_min=10")

emit_folder("missing-sections", variant(sys_edit=drop_section("memory_map")))
emit_folder("string-numbers", variant(doc_edit=strings))
emit_folder("address-too-high",
            variant(sys_edit=lambda t: t.replace("data_2_address=2048", "data_2_address=1048576")))
emit_folder("block-longer-than-frame",
            variant(sys_edit=lambda t: t.replace("data_1_size=16", "data_1_size=80")))
emit_folder("pointer-max-below-min", variant(sys_edit=low_max))
emit_folder("invalid-json", bp_monitor.MODEL, broken_json="VitalDataIndexes")
print("negative fixtures written")
