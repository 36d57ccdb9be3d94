// The stand-in web service for end-to-end tests: its own process on a free port, and the
// environment that points an app at it.
import type { RunningService } from '../../service/tests-js/service-process';

export {
  authenticate as serviceAuthenticate,
  callApi,
  startService,
  type RunningService,
} from '../../service/tests-js/service-process';

export function serviceEnv(service: RunningService): Record<string, string> {
  return { FERROWYN_SERVER_URL: service.baseUrl };
}
