BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build test run bench clean check-asan fuzz check-shuffle exercise exercise-asan

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

configure: deps $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@bash scripts/run-client.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# The sanitizer build: clang, AddressSanitizer + UndefinedBehaviorSanitizer with leak checking, and the fuzz
# targets built in the same tree. Only leaks the system's font and GLib libraries make by design are suppressed.
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 20
FUZZ_TARGETS := amf3 reply package layout markup restrict update json
SAN_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# SDL loads the Mesa GL driver for a window and unloads it on quit, which leaves its allocations nameless to
# the leak checker; loaded for the whole run they stay reachable, and so unreported.
GL_DRIVER := $(wildcard /usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so)

$(ASAN_BUILD)/build.ninja:
	@CC=clang CXX=clang++ cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEK_FUZZ=ON >/dev/null

check-asan: deps $(ASAN_BUILD)/build.ninja
	@$(SAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS)
	@cd $(ASAN_BUILD) && $(SAN_ENV) LD_PRELOAD="$(GL_DRIVER)" ctest --output-on-failure -j $(JOBS) --timeout 600

# Each fuzz target from its seed corpus for FUZZ_SECONDS; inputs it grows go to $(ASAN_BUILD)/fuzz/<target>/corpus
# (read again next time, and nothing else is: the corpus folder is read recursively), findings to found/.
fuzz: deps $(ASAN_BUILD)/build.ninja
	@$(SAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS) --target fuzz_all
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
	  mkdir -p $(ASAN_BUILD)/fuzz/$$t/found $(ASAN_BUILD)/fuzz/$$t/corpus && \
	  $(SAN_ENV) $(ASAN_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=25 -rss_limit_mb=4096 \
	    -print_final_stats=1 -artifact_prefix=$(ASAN_BUILD)/fuzz/$$t/found/ \
	    $(ASAN_BUILD)/fuzz/$$t/corpus tests/fuzz/corpus/$$t 2>$(ASAN_BUILD)/fuzz/$$t/log.txt \
	    || { tail -60 $(ASAN_BUILD)/fuzz/$$t/log.txt; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::new_units_added" $(ASAN_BUILD)/fuzz/$$t/log.txt; \
	done

# The restless player: seeded random taps, backs, drags and clock jumps against a slow server, with the page-life
# rules checked after every event; one line per check, non-zero on any breach. A seed replays exactly.
EXERCISE_SEEDS ?= 4
EXERCISE_EVENTS ?= 3000
EXERCISE_MODE ?= both
EXERCISE_FATAL ?= 12345
EXERCISE_ENV = EXERCISE_SEEDS=$(EXERCISE_SEEDS) EXERCISE_EVENTS=$(EXERCISE_EVENTS) EXERCISE_MODE=$(EXERCISE_MODE) \
	EXERCISE_FATAL=$(EXERCISE_FATAL)

exercise: build
	@$(EXERCISE_ENV) $(BUILD)/tests/exerciser

# The same under the sanitizers (a few seeds, as CI runs it).
exercise-asan: deps $(ASAN_BUILD)/build.ninja
	@$(SAN_ENV) cmake --build $(ASAN_BUILD) -j $(JOBS) --target exerciser
	@$(SAN_ENV) $(EXERCISE_ENV) $(ASAN_BUILD)/tests/exerciser

# Every test program once more in one process, in shuffled order: state left behind by one test shows at once.
check-shuffle: build
	@bash scripts/check-shuffle.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
