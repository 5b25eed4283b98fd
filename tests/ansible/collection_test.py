"""The tq73.device collection run as its users run it: ansible-playbook against an inventory of local hosts, each
with its own TQ-73 (tq73-sim behind a pseudo-terminal), or every TQ-73 of a umockdev testbed.

Run by ctest with TQ73CTL, TQ73_SIM, TQ73_COLLECTION and TQ73_VERSION in the environment."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

# The modules imported here leave no compiled files in the collection's source.
sys.dont_write_bytecode = True

HERE = pathlib.Path(__file__).resolve().parent
PLAYBOOKS = HERE / "playbooks"
TQ73CTL = pathlib.Path(os.environ["TQ73CTL"]).resolve()
SIM = pathlib.Path(os.environ["TQ73_SIM"]).resolve()
COLLECTION = pathlib.Path(os.environ["TQ73_COLLECTION"]).resolve()

# The commands a load sends; what a check mode run may send, and nothing else.
LOAD = ["GINF", "GBRTA", "GXCHA", "GBRTB", "GXCHB"]
WANTED = {"a": {"rate": 38400, "parity": "E"}, "b": {"flow": "H", "xon": "12"}}


def commands_received(log):
    """The command lines a simulator's log shows it received, in order."""
    return [line[2:] for line in log.read_text().splitlines() if line.startswith("> ")]


class Controller:
    """A scratch folder with the collection where ansible-playbook finds it, and ansible's own files kept there."""

    def __init__(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="tq73-ansible-"))
        collections = self.scratch / "collections"
        (collections / "ansible_collections" / "tq73").mkdir(parents=True)
        (collections / "ansible_collections" / "tq73" / "device").symlink_to(COLLECTION)
        self.tree = self.scratch / "results"
        # None of the user's or the machine's configuration: only what is set here.
        config = self.scratch / "ansible.cfg"
        config.write_text("")
        self.env = dict(
            os.environ,
            ANSIBLE_COLLECTIONS_PATH=str(collections),
            ANSIBLE_HOME=str(self.scratch / "home"),
            ANSIBLE_LOCAL_TEMP=str(self.scratch / "tmp"),
            ANSIBLE_REMOTE_TMP=str(self.scratch / "tmp"),
            ANSIBLE_CONFIG=str(config),
            ANSIBLE_NOCOLOR="1",
            ANSIBLE_RETRY_FILES_ENABLED="0",
            # Each host's result, a file per host: the last task's, which is the only one.
            ANSIBLE_CALLBACKS_ENABLED="tree",
            ANSIBLE_CALLBACK_TREE_DIR=str(self.tree),
            PATH=f"{TQ73CTL.parent}:{os.environ['PATH']}",
        )

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def inventory(self, hosts):
        """An inventory of local hosts, each with its own variables."""
        path = self.scratch / "inventory.json"
        common = {"ansible_connection": "local", "ansible_python_interpreter": "/usr/bin/python3"}
        path.write_text(json.dumps({"all": {"hosts": {name: dict(common, **v) for name, v in hosts.items()}}}))
        return path

    def playbook(self, name, hosts, *options, launch=None):
        """Runs ansible-playbook; returns its output and each host's result. launch: tq73-sim's arguments that run it
        inside a testbed."""
        shutil.rmtree(self.tree, ignore_errors=True)
        command = ["ansible-playbook", "-i", str(self.inventory(hosts)), str(PLAYBOOKS / name), *options]
        if launch is not None:
            command = [str(SIM), "--launch", *launch, "--", *command]
        run = subprocess.run(command, env=self.env, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                             timeout=120)
        results = {p.name: json.loads(p.read_text()) for p in self.tree.iterdir()} if self.tree.exists() else {}
        return run.stdout + run.stderr, results


class Simulator:
    """A TQ-73 behind a pseudo-terminal; it serves until its standard input closes."""

    def __init__(self, folder, name, *faults):
        self.log = folder / f"{name}.log"
        self.process = subprocess.Popen([str(SIM), "--pty", "--log", str(self.log), *faults], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.port = self.process.stdout.readline().strip()

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
        self.process.stdout.close()

    def commands(self):
        return commands_received(self.log)


def recap(output):
    """PLAY RECAP's line for each host: its counts by name."""
    lines = re.findall(r"^(\S+)\s+: (ok=.*)$", output, re.MULTILINE)
    return {host: dict((k, int(v)) for k, v in re.findall(r"(\w+)=(\d+)", counts)) for host, counts in lines}


class Stations(unittest.TestCase):
    """Three stations, each with its TQ-73; station3's firmware acknowledges port A's line settings and keeps
    none. The cases run in their order, one after the other, on the same devices."""

    @classmethod
    def setUpClass(cls):
        cls.controller = Controller()
        cls.devices = {
            "station1": Simulator(cls.controller.scratch, "station1"),
            "station2": Simulator(cls.controller.scratch, "station2"),
            "station3": Simulator(cls.controller.scratch, "station3", "--ignore", "SBRTA"),
        }
        cls.hosts = {
            name: {"tq73_port": d.port, "tq73_settings": WANTED,
                   "tq73_receipt": str(cls.controller.scratch / f"{name}.jsonl")}
            for name, d in cls.devices.items()
        }

    @classmethod
    def tearDownClass(cls):
        for device in cls.devices.values():
            device.close()
        cls.controller.close()

    def run_settings(self, *options):
        output, results = self.controller.playbook("settings.yml", self.hosts, *options)
        self.assertEqual(set(results), set(self.hosts), output)
        return output, results

    def test_1_check_mode_writes_nothing_and_tells_what_would_change(self):
        output, results = self.run_settings("--check", "--diff")
        for name, device in self.devices.items():
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], True)
                self.assertEqual(results[name]["status"], 1)
                self.assertEqual(results[name]["devices"][0]["outcome"], "differs")
                self.assertEqual(device.commands(), LOAD)
                self.assertFalse(pathlib.Path(self.hosts[name]["tq73_receipt"]).exists())
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {h: (1, 0) for h in self.hosts})
        self.assertIn(f"--- before: {self.devices['station1'].port.removeprefix('/dev/')}\n", output)
        self.assertIn("-a.rate: 9600\n+a.rate: 38400\n", output)
        self.assertIn("-b.flow: N\n-b.xon: 11\n+b.flow: H\n+b.xon: 12\n", output)

    def test_2_run_sets_each_device_and_fails_the_one_that_does_not_keep_a_value(self):
        output, results = self.run_settings("--diff")
        for name in ("station1", "station2"):
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], True)
                device = results[name]["devices"][0]
                self.assertEqual((device["outcome"], device["verified"]), ("set", True))
                self.assertEqual(device["written"], ["SBRTA,38400,8,E,1,N", "SBRTB,9600,8,N,1,H", "SXCHB,12,13"])
        station3 = results["station3"]
        self.assertEqual((station3["changed"], station3["status"]), (True, 9))
        self.assertEqual(station3["msg"], "tq73ctl: a.rate: wrote 38400, the device reports 9600; "
                                          "a.parity: wrote E, the device reports N")
        # The recap counts a task changed only when it did not fail; the result above says it changed.
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {"station1": (1, 0), "station2": (1, 0), "station3": (0, 1)})
        self.assertIn("-a.rate: 9600\n+a.rate: 38400\n", output)
        receipt_file = pathlib.Path(self.hosts["station1"]["tq73_receipt"])
        receipt = [json.loads(line) for line in receipt_file.read_text().splitlines()]
        self.assertEqual([line["stage"] for line in receipt], ["writing", "done"])

    def test_3_second_run_changes_nothing(self):
        output, results = self.run_settings()
        for name in ("station1", "station2"):
            with self.subTest(name):
                self.assertEqual(results[name]["changed"], False)
                self.assertEqual(results[name]["devices"][0]["outcome"], "already-matched")
                self.assertEqual(results[name]["msg"], "already-matched 1")
        self.assertEqual({h: (r["changed"], r["failed"]) for h, r in recap(output).items()},
                         {"station1": (0, 0), "station2": (0, 0), "station3": (0, 1)})
        self.assertEqual((results["station3"]["changed"], results["station3"]["status"]), (True, 9))

    def test_4_info_returns_what_each_device_holds(self):
        output, results = self.controller.playbook("info.yml", self.hosts)
        device = results["station1"]["devices"]
        self.assertEqual(len(device), 1, output)
        self.assertEqual(device[0]["firmware"], "Firmware Version 1.23")
        self.assertEqual(device[0]["hardware_id"], "TQ73-0001")
        self.assertEqual(device[0]["a"], {"rate": "38400", "data": "8", "parity": "E", "stop": "1", "flow": "N",
                                          "xon": "11", "xoff": "13", "rate_error": "0.00"})
        self.assertEqual(device[0]["b"]["flow"], "H")
        self.assertEqual(results["station3"]["devices"][0]["a"]["rate"], "9600")
        self.assertEqual(results["station1"]["changed"], False)



class EveryDevice(unittest.TestCase):
    """all: true on a host whose TQ-73 is in a umockdev testbed (tq73-sim --launch runs ansible-playbook inside
    it, so the module and tq73ctl see that testbed's ports alone)."""

    def setUp(self):
        self.controller = Controller()
        self.log = self.controller.scratch / "sim.log"
        self.hosts = {"line": {"tq73_all": True, "tq73_settings": WANTED}}

    def tearDown(self):
        self.controller.close()

    def launched(self, playbook, *options):
        return self.controller.playbook(playbook, self.hosts, *options, launch=["--log", str(self.log)])

    def test_sets_every_device_found(self):
        self.hosts["line"]["tq73_expect"] = 1
        output, results = self.launched("settings.yml")
        self.assertEqual(recap(output)["line"]["changed"], 1, output)
        self.assertEqual([(d["port"], d["outcome"]) for d in results["line"]["devices"]], [("ttyACM0", "set")])
        self.assertEqual(results["line"]["msg"], "set 1")

    def test_check_mode_fails_when_fewer_devices_than_expected_are_found(self):
        self.hosts["line"]["tq73_expect"] = 2
        output, results = self.launched("settings.yml", "--check")
        self.assertEqual(recap(output)["line"]["failed"], 1, output)
        self.assertEqual(results["line"]["status"], 10)
        self.assertEqual(results["line"]["msg"], "1 TQ-73s found, fewer than the 2 expected")
        self.assertEqual(commands_received(self.log), LOAD)

    def test_info_finds_each_device(self):
        output, results = self.launched("info.yml")
        devices = results["line"]["devices"]
        self.assertEqual([(d["port"], d["a"]["rate"]) for d in devices], [("ttyACM0", "9600")], output)


class Refusals(unittest.TestCase):
    """Arguments that cannot be carried out fail their own host with a message that says why, and send the device
    nothing; a device that does not answer fails its host with nothing written."""

    CASES = {
        "rate_out_of_range": ({"tq73_settings": {"a": {"rate": 100}}}, [],
                              "tq73ctl: a.rate: 通信速度は 200 - 1000000 の範囲で設定してください。", 8),
        "unknown_setting": ({"tq73_settings": {"a": {"speed": 9600}}}, [], "Unsupported parameters", None),
        "settings_and_src": ({"tq73_settings": WANTED, "tq73_src": "/etc/hostname"}, [],
                             "parameters are mutually exclusive: settings|src", None),
        "all_ports_without_all": ({"tq73_settings": WANTED, "tq73_all_ports": True}, [],
                                  "all_ports and expect go with all: true", None),
        "missing_file": ({"tq73_src": "/nonexistent/tq73.json"}, [],
                         "tq73ctl: /nonexistent/tq73.json: cannot be read (No such file or directory)", 3),
        "silent_device": ({"tq73_settings": WANTED}, ["--silent"], None, 6),
    }

    def test_each_fails_its_host_alone(self):
        controller = Controller()
        self.addCleanup(controller.close)
        devices = {}
        for name, (args, faults, _, _) in self.CASES.items():
            devices[name] = Simulator(controller.scratch, name, *faults)
            self.addCleanup(devices[name].close)
        hosts = {name: dict(args, tq73_port=devices[name].port) for name, (args, _, _, _) in self.CASES.items()}
        output, results = controller.playbook("settings.yml", hosts)
        recaps = recap(output)
        for name, (_, faults, message, status) in self.CASES.items():
            # A silent device is asked who it is, and nothing more.
            sent = ["GINF"] if faults else []
            with self.subTest(name):
                self.assertEqual((recaps[name]["failed"], results[name].get("changed", False)), (1, False), output)
                if message is not None:
                    self.assertIn(message, results[name]["msg"])
                self.assertEqual(results[name].get("status"), status)
                self.assertEqual(devices[name].commands(), sent)



def documented(options):
    """DOCUMENTATION's options as an argument_spec says them: type, default, choices, elements and suboptions."""
    accepted = {}
    for name, doc in options.items():
        entry = {k: doc[k] for k in ("type", "default", "choices", "elements") if k in doc}
        if "suboptions" in doc:
            entry["options"] = documented(doc["suboptions"])
        accepted[name] = entry
    return accepted


def specified(argument_spec):
    """An argument_spec without what says nothing (a default of None)."""
    accepted = {}
    for name, entry in argument_spec.items():
        accepted[name] = {k: v for k, v in entry.items() if k != "options" and not (k == "default" and v is None)}
        if "options" in entry:
            accepted[name]["options"] = specified(entry["options"])
    return accepted


class Documentation(unittest.TestCase):
    MODULES = ("settings", "info")

    def test_ansible_doc_renders_each_module(self):
        controller = Controller()
        self.addCleanup(controller.close)
        names = [f"tq73.device.{m}" for m in self.MODULES]
        run = subprocess.run(["ansible-doc", "--json", *names], env=controller.env, capture_output=True, text=True,
                             timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        docs = json.loads(run.stdout)
        for name in names:
            with self.subTest(name):
                self.assertTrue(docs[name]["doc"]["short_description"])
                self.assertTrue(docs[name]["examples"])
                self.assertIn("devices", docs[name]["return"])

    def test_each_modules_documented_options_are_its_argument_spec(self):
        import yaml  # Debian's ansible-core depends on it

        controller = Controller()
        self.addCleanup(controller.close)
        sys.path.insert(0, controller.env["ANSIBLE_COLLECTIONS_PATH"])
        self.addCleanup(sys.path.pop, 0)
        for module in self.MODULES:
            with self.subTest(module):
                code = __import__(f"ansible_collections.tq73.device.plugins.modules.{module}", fromlist=["_"])
                options = yaml.safe_load(code.DOCUMENTATION)["options"]
                self.assertEqual(documented(options), specified(code.ARGUMENT_SPEC))

    def test_the_manuals_playbook_is_one_ansible_reads(self):
        controller = Controller()
        self.addCleanup(controller.close)
        playbook = PLAYBOOKS / "stations.yml"
        run = subprocess.run(["ansible-playbook", "--syntax-check", "-i", "localhost,", str(playbook)],
                             env=controller.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        manual = (HERE.parent.parent / "manual" / "index.md").read_text()
        self.assertEqual(manual.count("```yaml\n" + playbook.read_text() + "```\n"), 2, "in each language")

    def test_the_collection_has_the_projects_version(self):
        import yaml

        galaxy = yaml.safe_load((COLLECTION / "galaxy.yml").read_text())
        self.assertEqual(galaxy["version"], ".".join(os.environ["TQ73_VERSION"].split(".")[:3]))



class Decisions(unittest.TestCase):
    """What the settings module makes of tq73ctl's JSON, without a device: the cases no device run above reaches."""

    @classmethod
    def setUpClass(cls):
        cls.controller = Controller()
        sys.path.insert(0, cls.controller.env["ANSIBLE_COLLECTIONS_PATH"])
        cls.settings = __import__("ansible_collections.tq73.device.plugins.modules.settings", fromlist=["_"])
        cls.utils = __import__("ansible_collections.tq73.device.plugins.module_utils.tq73ctl", fromlist=["_"])

    @classmethod
    def tearDownClass(cls):
        sys.path.remove(cls.controller.env["ANSIBLE_COLLECTIONS_PATH"])
        cls.controller.close()

    def test_changed_comes_from_what_was_or_would_be_written(self):
        matched = {"outcome": "matches", "written": []}
        differs = {"outcome": "differs", "written": []}
        failed_after_writing = {"outcome": "failed", "written": ["SBRTA,38400,8,N,1,N"]}
        failed_before_writing = {"outcome": "failed", "written": []}
        cases = [
            # ports, force, check mode, changed
            ([matched], False, True, False),
            ([matched, differs], False, True, True),
            ([matched], True, True, True),  # --force writes all four commands to every TQ-73 loaded
            ([failed_before_writing], True, True, False),
            ([failed_after_writing], False, False, True),
            ([failed_before_writing], False, False, False),
            ([], False, False, False),
        ]
        for ports, force, check_mode, changed in cases:
            with self.subTest(ports=ports, force=force, check_mode=check_mode):
                self.assertEqual(self.settings.changed_by(ports, {"force": force}, check_mode), changed)

    def test_the_file_names_only_the_settings_given(self):
        cases = [
            ({"a": {"rate": 38400, "data": None, "parity": "E", "stop": None, "flow": None, "xon": None,
                    "xoff": None}, "b": None},
             {"format": "tq73ctl", "version": 1, "a": {"rate": "38400", "parity": "E"}}),
            ({"a": None, "b": {"rate": None, "data": 7, "parity": None, "stop": 2, "flow": None, "xon": "0a",
                               "xoff": None}},
             {"format": "tq73ctl", "version": 1, "b": {"data": "7", "stop": "2", "xon": "0a"}}),
            ({"a": None, "b": None}, {"format": "tq73ctl", "version": 1}),
        ]
        for settings, document in cases:
            with self.subTest(settings=settings):
                self.assertEqual(json.loads(self.utils.configuration_file(settings)), document)

    def test_a_diffs_after_is_what_the_device_holds_or_would_hold_or_unknown(self):
        def configuration(**changed):
            ports = {p: dict(rate="9600", data="8", parity="N", stop="1", flow="N", xon="11", xoff="13",
                             rateError="0.00") for p in "ab"}
            ports["a"].update(changed)
            return dict(ports, format="tq73ctl", version=1)

        before = configuration()
        difference = {"setting": "a.rate", "device": "9600", "wanted": "38400"}
        port = dict(port="ttyACM0", serial="A1", before=before, after=None, written=[], unanswered=None,
                    differences=[difference])
        wanted = self.utils.settings_text(self.utils.settings_of(configuration(rate="38400")))
        unchanged = self.utils.settings_text(self.utils.settings_of(before))
        cases = [
            # what tq73ctl said beyond the port above, check mode, the diff's after
            ("check mode: the load with each wanted value", {}, True, wanted),
            ("read back", {"after": configuration(rate="38400"), "written": ["SBRTA,38400,8,N,1,N"]}, False,
             wanted),
            ("nothing written", {}, False, unchanged),
            ("no answer to a command", {"unanswered": "SBRTA,38400,8,N,1,N"}, False, self.settings.UNKNOWN_AFTER),
            ("written, then no read-back", {"written": ["SBRTA,38400,8,N,1,N"]}, False,
             self.settings.UNKNOWN_AFTER),
        ]
        for name, said, check_mode, after in cases:
            with self.subTest(name):
                diff = self.settings.diff_of(dict(port, **said), check_mode)
                self.assertEqual((diff["before"], diff["after"]), (unchanged, after))
                self.assertEqual(diff["before_header"], "ttyACM0 (A1)")


if __name__ == "__main__":
    unittest.main(verbosity=2)
