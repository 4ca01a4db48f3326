# Vantrel: `make run` builds and starts the program, `make test` builds and runs every test.
# Both first install whatever Debian packages are missing.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps bench clean test-sanitize fuzz fuzz-build package package-check \
	docs-screenshots

deps:
	bash scripts/install-deps.sh

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vantrel

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	for b in $(BUILD)/bench_*; do "$$b"; done

clean:
	rm -rf $(BUILD)

# --- the Debian package and the guide's pictures ------------------------------------------
# The .deb from the normal build folder (CPack; dependencies from dpkg-shlibdeps). Only the two
# programs are built for it, not the tests.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja

package: configure
	cmake --build $(BUILD) -j $(JOBS) --target vantrel vantrel-cli
	cd $(BUILD) && cpack

# The package checked as a user meets it: installed into a scratch root, its desktop entry and
# AppStream file validated, the installed programs run (scripts/package-check.sh).
package-check: configure
	bash scripts/package-check.sh $(BUILD)

# Every window opened with its example and photographed into docs/images/ for the guide.
docs-screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target docs_screenshots
	QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 ./$(BUILD)/docs_screenshots docs/images

# --- sanitizers and fuzzing ---------------------------------------------------------------
# Each in a build folder of its own. ccache is used when it is there, never required.
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := codec textreader numbers dini dm sddm zbzh cli_csv
CCACHE := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache,)
# Leaks are looked for too; the suite, Qt's window tests included, has none to suppress.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and run.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DVANTREL_SANITIZE=ON $(CCACHE)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen \
		ctest --output-on-failure -j $(JOBS) --timeout 600

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVANTREL_FUZZ=ON $(CCACHE)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all

# Each fuzz target for FUZZ_SECONDS, one after another, starting from its seed corpus in
# fuzz/corpus (which is only read: new inputs go to the build folder). A finding stops the run;
# its input is in $(FUZZ_BUILD)/fuzz-findings/<target>/ and the log is shown.
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD)/fuzz-work/$$t $(FUZZ_BUILD)/fuzz-findings/$$t; \
		log=$(FUZZ_BUILD)/fuzz-findings/$$t.log; \
		if ./$(FUZZ_BUILD)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
			-rss_limit_mb=2048 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/fuzz-findings/$$t/ \
			$(FUZZ_BUILD)/fuzz-work/$$t fuzz/corpus/$$t >$$log 2>&1; then \
			echo "fuzz_$$t: $$(sed -n 's/^stat::number_of_executed_units: *//p' $$log) runs in $(FUZZ_SECONDS) s, nothing found"; \
		else \
			tail -n 60 $$log; echo "fuzz_$$t: FOUND a fault (input in $(FUZZ_BUILD)/fuzz-findings/$$t/)"; \
			exit 1; \
		fi; \
	done
